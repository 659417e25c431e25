<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>BatchDesktopServices</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Konvertierung abgeschlossen</translation>
    </message>
    <message>
        <source>%1 converted in %2</source>
        <translation>%1 in %2 konvertiert</translation>
    </message>
    <message>
        <source>A file could not be converted.</source>
        <translation>Eine Datei konnte nicht konvertiert werden.</translation>
    </message>
    <message>
        <source>%1 could not be converted.</source>
        <translation>%1 konnte nicht konvertiert werden.</translation>
    </message>
    <message>
        <source> %1 of %2 files converted in %3; the log says why.</source>
        <translation> %1 von %2 Dateien in %3 konvertiert; das Protokoll nennt den Grund.</translation>
    </message>
    <message>
        <source>Conversion failed</source>
        <translation>Konvertierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Converting audio files</source>
        <translation>Audiodateien werden konvertiert</translation>
    </message>
</context>
<context>
    <name>BatchRunner</name>
    <message>
        <source>Converting %1/%2</source>
        <translation>Konvertiere %1/%2</translation>
    </message>
    <message>
        <source>Converting 0/%1</source>
        <translation>Konvertiere 0/%1</translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Quillvane</source>
        <translation>Über Quillvane</translation>
    </message>
    <message>
        <source>Homepage:</source>
        <translation>Webseite:</translation>
    </message>
    <message>
        <source>Support:</source>
        <translation>Support:</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CConvProg</name>
    <message>
        <source>Do You Want to Cancel?</source>
        <translation>Möchten Sie abbrechen?</translation>
    </message>
    <message>
        <source>Current Progress</source>
        <translation>Aktuelle Datei</translation>
    </message>
    <message>
        <source>Done:</source>
        <translation>Fertig:</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Tempo:</translation>
    </message>
    <message>
        <source>Elapsed:</source>
        <translation>Dauer:</translation>
    </message>
    <message>
        <source>ETA:</source>
        <translation>Rest:</translation>
    </message>
    <message>
        <source>Overall Progress</source>
        <translation>Gesamtfortschritt</translation>
    </message>
    <message>
        <source>Source:</source>
        <translation>Quelle:</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Ziel:</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Finished Converting</source>
        <translation>Konvertierung abgeschlossen</translation>
    </message>
    <message>
        <source>Stopped After an Error</source>
        <translation>Nach einem Fehler angehalten</translation>
    </message>
    <message>
        <source>Open Dir</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Aborting, Please Wait...</source>
        <translation>Wird abgebrochen, bitte warten...</translation>
    </message>
    <message>
        <source>Current progress</source>
        <translation>Fortschritt der aktuellen Datei</translation>
    </message>
    <message>
        <source>Overall progress</source>
        <translation>Gesamtfortschritt</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Failed files</source>
        <translation>Fehlgeschlagene Dateien</translation>
    </message>
    <message>
        <source>Choose a file to select its lines in the log</source>
        <translation>Eine Datei wählen, um ihre Zeilen im Protokoll auszuwählen</translation>
    </message>
</context>
<context>
    <name>CFileList</name>
    <message>
        <source>Audio Files (*.mp3 *.ogg *.oga)</source>
        <translation>Audiodateien (*.mp3 *.ogg *.oga)</translation>
    </message>
    <message>
        <source>Mp3 File ( *.mp3)</source>
        <translation>MP3-Datei ( *.mp3)</translation>
    </message>
    <message>
        <source>Ogg File (*.ogg *.oga)</source>
        <translation>Ogg-Datei (*.ogg *.oga)</translation>
    </message>
    <message>
        <source>Add a Folder including sub-folders</source>
        <translation>Ordner mit Unterordnern hinzufügen</translation>
    </message>
    <message>
        <source>Add a Folder excluding sub-folders</source>
        <translation>Ordner ohne Unterordner hinzufügen</translation>
    </message>
    <message>
        <source>Scanning  </source>
        <translation>Durchsuche  </translation>
    </message>
    <message>
        <source>Reading  </source>
        <translation>Lese  </translation>
    </message>
    <message>
        <source>An Error Occurred While Loading Files!</source>
        <translation>Beim Laden der Dateien ist ein Fehler aufgetreten!</translation>
    </message>
</context>
<context>
    <name>CFileListCommands</name>
    <message>
        <source>Permanently Delete the File(s), Are You Sure?

</source>
        <translation>Die Datei(en) endgültig löschen? Sind Sie sicher?

</translation>
    </message>
    <message>
        <source>%1 files:</source>
        <translation>%1 Dateien:</translation>
    </message>
    <message>
        <source>
... and %1 more</source>
        <translation>
... und %1 weitere</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open the selected file</source>
        <translation>Die ausgewählte Datei öffnen</translation>
    </message>
    <message>
        <source>Open Containing Folder</source>
        <translation>Enthaltenden Ordner öffnen</translation>
    </message>
    <message>
        <source>Open the folder containing the selected file</source>
        <translation>Den Ordner öffnen, der die ausgewählte Datei enthält</translation>
    </message>
    <message>
        <source>Rename File</source>
        <translation>Datei umbenennen</translation>
    </message>
    <message>
        <source>Rename the selected file</source>
        <translation>Die ausgewählte Datei umbenennen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Select all files in the current file list</source>
        <translation>Alle Dateien der aktuellen Dateiliste auswählen</translation>
    </message>
    <message>
        <source>Select None</source>
        <translation>Nichts auswählen</translation>
    </message>
    <message>
        <source>Select no file</source>
        <translation>Keine Datei auswählen</translation>
    </message>
    <message>
        <source>Reverse Select</source>
        <translation>Auswahl umkehren</translation>
    </message>
    <message>
        <source>Reverse select files</source>
        <translation>Die Auswahl der Dateien umkehren</translation>
    </message>
    <message>
        <source>Select Next</source>
        <translation>Nächste auswählen</translation>
    </message>
    <message>
        <source>Select next file</source>
        <translation>Die nächste Datei auswählen</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben verschieben</translation>
    </message>
    <message>
        <source>Move the selected file up in the current file list</source>
        <translation>Die ausgewählte Datei in der aktuellen Dateiliste nach oben verschieben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten verschieben</translation>
    </message>
    <message>
        <source>Move the selected file down in the current file list</source>
        <translation>Die ausgewählte Datei in der aktuellen Dateiliste nach unten verschieben</translation>
    </message>
    <message>
        <source>Move to Top</source>
        <translation>An den Anfang verschieben</translation>
    </message>
    <message>
        <source>Move the selected file to the  top of  the current file list</source>
        <translation>Die ausgewählte Datei an den Anfang der aktuellen Dateiliste verschieben</translation>
    </message>
    <message>
        <source>Move to Bottom</source>
        <translation>Ans Ende verschieben</translation>
    </message>
    <message>
        <source>Move the selected file to the  bottom of  the current file list</source>
        <translation>Die ausgewählte Datei ans Ende der aktuellen Dateiliste verschieben</translation>
    </message>
    <message>
        <source>Remove Selected</source>
        <translation>Auswahl entfernen</translation>
    </message>
    <message>
        <source>Remove selected files from the current file list</source>
        <translation>Die ausgewählten Dateien aus der aktuellen Dateiliste entfernen</translation>
    </message>
    <message>
        <source>Remove Dead</source>
        <translation>Fehlende entfernen</translation>
    </message>
    <message>
        <source>Remove files which no longer exist  from the current file list</source>
        <translation>Nicht mehr vorhandene Dateien aus der aktuellen Dateiliste entfernen</translation>
    </message>
    <message>
        <source>Remove Duplicates</source>
        <translation>Duplikate entfernen</translation>
    </message>
    <message>
        <source>Remove duplicate files from the current file list</source>
        <translation>Doppelte Dateien aus der aktuellen Dateiliste entfernen</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Remove all files </source>
        <translation>Alle Dateien entfernen</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>Dateien löschen</translation>
    </message>
    <message>
        <source>Permanently delete the selected files and remove them from the current file list</source>
        <translation>Die ausgewählten Dateien endgültig löschen und aus der aktuellen Dateiliste entfernen</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Show the selected file properties</source>
        <translation>Die Eigenschaften der ausgewählten Datei anzeigen</translation>
    </message>
    <message>
        <source>There is no application associated with the given file name extension.

%1</source>
        <translation>Mit dieser Dateinamenerweiterung ist keine Anwendung verknüpft.

%1</translation>
    </message>
    <message>
        <source>File NOT Found!  Remove It from the List?</source>
        <translation>Datei NICHT gefunden! Aus der Liste entfernen?</translation>
    </message>
    <message>
        <source>Fail to Rename File!

&quot;%1&quot; cannot be renamed to &quot;%2&quot;: %3.</source>
        <translation>Datei konnte nicht umbenannt werden!

„%1“ kann nicht in „%2“ umbenannt werden: %3.</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Bestätigung</translation>
    </message>
    <message>
        <source>Please select ONE file First!</source>
        <translation>Bitte zuerst EINE Datei auswählen!</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>%1 file(s) could not be deleted and stay in the list:

</source>
        <translation>%1 Datei(en) konnten nicht gelöscht werden und bleiben in der Liste:

</translation>
    </message>
</context>
<context>
    <name>CFileListStatus</name>
    <message>
        <source>No file</source>
        <translation>Keine Datei</translation>
    </message>
    <message>
        <source>%1 file(s)   %2 MB   %3</source>
        <translation>%1 Datei(en)   %2 MB   %3</translation>
    </message>
    <message>
        <source>No file selected</source>
        <translation>Keine Datei ausgewählt</translation>
    </message>
    <message>
        <source>%1 file(s) selected, %2 MB   %3</source>
        <translation>%1 Datei(en) ausgewählt, %2 MB   %3</translation>
    </message>
    <message>
        <source> No file selected</source>
        <translation> Keine Datei ausgewählt</translation>
    </message>
</context>
<context>
    <name>CHyperLink</name>
    <message>
        <source>The operating system is out
of memory or resources.</source>
        <translation>Dem Betriebssystem fehlen
Speicher oder Ressourcen.</translation>
    </message>
    <message>
        <source>The specified file was not found.</source>
        <translation>Die angegebene Datei wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The specified path was not found.</source>
        <translation>Der angegebene Pfad wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The operating system denied
access to the specified file.</source>
        <translation>Das Betriebssystem hat den Zugriff
auf die angegebene Datei verweigert.</translation>
    </message>
    <message>
        <source>There was not enough memory to complete the operation.</source>
        <translation>Für den Vorgang war nicht genug Speicher vorhanden.</translation>
    </message>
    <message>
        <source>The .EXE file is invalid
(non-Win32 .EXE or error in .EXE image).</source>
        <translation>Die .EXE-Datei ist ungültig
(keine Win32-.EXE oder Fehler im .EXE-Abbild).</translation>
    </message>
    <message>
        <source>A sharing violation occurred. </source>
        <translation>Eine Freigabeverletzung ist aufgetreten. </translation>
    </message>
    <message>
        <source>The filename association is
incomplete or invalid.</source>
        <translation>Die Dateizuordnung ist
unvollständig oder ungültig.</translation>
    </message>
    <message>
        <source>The DDE transaction could not
be completed because the request timed out.</source>
        <translation>Die DDE-Transaktion konnte nicht
abgeschlossen werden, weil die Anfrage zu lange dauerte.</translation>
    </message>
    <message>
        <source>The DDE transaction failed.</source>
        <translation>Die DDE-Transaktion ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The DDE transaction could not
be completed because other DDE transactions
were being processed.</source>
        <translation>Die DDE-Transaktion konnte nicht
abgeschlossen werden, weil andere DDE-Transaktionen
gerade verarbeitet wurden.</translation>
    </message>
    <message>
        <source>There is no application associated
with the given filename extension.</source>
        <translation>Mit dieser Dateinamenerweiterung
ist keine Anwendung verknüpft.</translation>
    </message>
    <message>
        <source>The specified dynamic-link library was not found.</source>
        <translation>Die angegebene Programmbibliothek wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Unknown Error (%1) occurred.</source>
        <translation>Unbekannter Fehler (%1) aufgetreten.</translation>
    </message>
    <message>
        <source>Unable to open hyperlink:

</source>
        <translation>Der Link kann nicht geöffnet werden:

</translation>
    </message>
</context>
<context>
    <name>CKestroApp</name>
    <message>
        <source>Quillvane is running but not answering.</source>
        <translation>Quillvane läuft, antwortet aber nicht.</translation>
    </message>
    <message>
        <source>It may be busy or stopped. You can open a separate window, which works on its own, or cancel and try again later.</source>
        <translation>Das Programm ist vielleicht beschäftigt oder angehalten. Sie können ein eigenes Fenster öffnen, das unabhängig arbeitet, oder abbrechen und es später erneut versuchen.</translation>
    </message>
    <message>
        <source>&amp;Open a Separate Window</source>
        <translation>&amp;Eigenes Fenster öffnen</translation>
    </message>
</context>
<context>
    <name>CKestroDlg</name>
    <message>
        <source>Fail to create folder %1 !!</source>
        <translation>Ordner %1 konnte nicht erstellt werden!</translation>
    </message>
    <message>
        <source>An Error Occurred while loading settings!</source>
        <translation>Beim Laden der Einstellungen ist ein Fehler aufgetreten!</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>An error occurred while saving settings!

</source>
        <translation>Beim Speichern der Einstellungen ist ein Fehler aufgetreten!

</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Lists the Ogg files of the chosen folder; Shift adds them to the list, Ctrl takes its sub-folders too</source>
        <translation>Listet die Ogg-Dateien des gewählten Ordners auf; Umschalt fügt sie der Liste hinzu, Strg nimmt auch die Unterordner mit</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>The files to convert</source>
        <translation>Die zu konvertierenden Dateien</translation>
    </message>
    <message>
        <source>More tools</source>
        <translation>Weitere Werkzeuge</translation>
    </message>
    <message>
        <source>Files in the list</source>
        <translation>Dateien in der Liste</translation>
    </message>
    <message>
        <source>Selected files</source>
        <translation>Ausgewählte Dateien</translation>
    </message>
    <message>
        <source>Conversion settings</source>
        <translation>Konvertierungseinstellungen</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>CMainCommands</name>
    <message>
        <source>Add File(s)</source>
        <translation>Datei(en) hinzufügen</translation>
    </message>
    <message>
        <source>Add audio files to the current file list</source>
        <translation>Audiodateien zur aktuellen Dateiliste hinzufügen</translation>
    </message>
    <message>
        <source>Add Folder excluding Subfolders</source>
        <translation>Ordner ohne Unterordner hinzufügen</translation>
    </message>
    <message>
        <source>Add folder excluding subfolders to current file list</source>
        <translation>Einen Ordner ohne seine Unterordner zur aktuellen Dateiliste hinzufügen</translation>
    </message>
    <message>
        <source>Add Folder including Subfolders</source>
        <translation>Ordner mit Unterordnern hinzufügen</translation>
    </message>
    <message>
        <source>Add folder including subfolders to current file list</source>
        <translation>Einen Ordner mit seinen Unterordnern zur aktuellen Dateiliste hinzufügen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Exit Quillvane</source>
        <translation>Quillvane beenden</translation>
    </message>
    <message>
        <source>Show/Hide Folder Tree</source>
        <translation>Ordnerbaum ein-/ausblenden</translation>
    </message>
    <message>
        <source>Show/Hide the left folder tree</source>
        <translation>Den Ordnerbaum links ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Konvertieren</translation>
    </message>
    <message>
        <source>Convert the files in the list</source>
        <translation>Die Dateien der Liste konvertieren</translation>
    </message>
    <message>
        <source>Convert Selected</source>
        <translation>Auswahl konvertieren</translation>
    </message>
    <message>
        <source>Convert the selected files</source>
        <translation>Die ausgewählten Dateien konvertieren</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Open the option dialog</source>
        <translation>Den Einstellungsdialog öffnen</translation>
    </message>
    <message>
        <source>Help Content</source>
        <translation>Handbuch</translation>
    </message>
    <message>
        <source>Launch the help of Quillvane</source>
        <translation>Das Handbuch von Quillvane öffnen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Download the latest version of Quillvane</source>
        <translation>Die neueste Version von Quillvane herunterladen</translation>
    </message>
    <message>
        <source>Email Support</source>
        <translation>Support per E-Mail</translation>
    </message>
    <message>
        <source>Mail your questions, advice, comments or bug reports to support@example.com</source>
        <translation>Fragen, Anregungen, Kommentare oder Fehlerberichte an support@example.com senden</translation>
    </message>
    <message>
        <source>Online Support</source>
        <translation>Online-Support</translation>
    </message>
    <message>
        <source>Online technical support of Quillvane</source>
        <translation>Technischer Online-Support für Quillvane</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>About Quillvane</source>
        <translation>Über Quillvane</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Refresh file tree and file list</source>
        <translation>Ordnerbaum und Dateiliste aktualisieren</translation>
    </message>
    <message>
        <source>Go Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Go to parent folder</source>
        <translation>Zum übergeordneten Ordner wechseln</translation>
    </message>
    <message>
        <source>Go Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Go to previous folder</source>
        <translation>Zum vorherigen Ordner wechseln</translation>
    </message>
    <message>
        <source>Go Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Go to next folder</source>
        <translation>Zum nächsten Ordner wechseln</translation>
    </message>
    <message>
        <source>Expand Folder</source>
        <translation>Ordner aufklappen</translation>
    </message>
    <message>
        <source>Expand the selected folder and show all of its subfolders</source>
        <translation>Den ausgewählten Ordner aufklappen und alle seine Unterordner anzeigen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open the selected folder</source>
        <translation>Den ausgewählten Ordner öffnen</translation>
    </message>
    <message>
        <source>Create Folder</source>
        <translation>Ordner erstellen</translation>
    </message>
    <message>
        <source>Create a new folder</source>
        <translation>Einen neuen Ordner erstellen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Rename the selected folder</source>
        <translation>Den ausgewählten Ordner umbenennen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Permanently delete the selected folder</source>
        <translation>Den ausgewählten Ordner endgültig löschen</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Show the properties dialog of the selected folder</source>
        <translation>Die Eigenschaften des ausgewählten Ordners anzeigen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Operation</source>
        <translation>&amp;Konvertierung</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Support</translation>
    </message>
</context>
<context>
    <name>COption</name>
    <message>
        <source>Specify the Output Folder</source>
        <translation>Ausgabeordner festlegen</translation>
    </message>
    <message>
        <source> Automatic (Fastest &amp; Optimal Way, Recommended)</source>
        <translation> Automatisch (am schnellsten und besten, empfohlen)</translation>
    </message>
    <message>
        <source> Mono</source>
        <translation> Mono</translation>
    </message>
    <message>
        <source> Stereo</source>
        <translation> Stereo</translation>
    </message>
    <message>
        <source> Joint Stereo</source>
        <translation> Joint Stereo</translation>
    </message>
    <message>
        <source> Dual Channel</source>
        <translation> Zweikanal</translation>
    </message>
    <message>
        <source>V%1 (%2about %3 kbit/s)</source>
        <translation>V%1 (%2etwa %3 kbit/s)</translation>
    </message>
    <message>
        <source>best, </source>
        <translation>beste, </translation>
    </message>
    <message>
        <source>smallest, </source>
        <translation>kleinste, </translation>
    </message>
    <message>
        <source>Fast (9)</source>
        <translation>Schnell (9)</translation>
    </message>
    <message>
        <source>Normal (5)</source>
        <translation>Normal (5)</translation>
    </message>
    <message>
        <source>High (2)</source>
        <translation>Hoch (2)</translation>
    </message>
    <message>
        <source>%1 kbits per second</source>
        <translation>%1 kbit pro Sekunde</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Output Folder</source>
        <translation>Ausgabeordner</translation>
    </message>
    <message>
        <source>Same As Source</source>
        <translation>Wie Quelldatei</translation>
    </message>
    <message>
        <source>Save Files to</source>
        <translation>Dateien speichern in</translation>
    </message>
    <message>
        <source>Keep the sub-folders of loaded folders</source>
        <translation>Unterordner geladener Ordner beibehalten</translation>
    </message>
    <message>
        <source>Each MP3 goes into the same sub-folder of the output folder as its source has below the folder that was loaded.</source>
        <translation>Jede MP3-Datei kommt in denselben Unterordner des Ausgabeordners, in dem ihre Quelle unterhalb des geladenen Ordners liegt.</translation>
    </message>
    <message>
        <source>Encoder Settings</source>
        <translation>Encoder-Einstellungen</translation>
    </message>
    <message>
        <source>Sampling Frequency:</source>
        <translation>Abtastrate:</translation>
    </message>
    <message>
        <source>Bitrate:</source>
        <translation>Bitrate:</translation>
    </message>
    <message>
        <source>Channel Mode:</source>
        <translation>Kanalmodus:</translation>
    </message>
    <message>
        <source>CBR</source>
        <translation>CBR</translation>
    </message>
    <message>
        <source>VBR</source>
        <translation>VBR</translation>
    </message>
    <message>
        <source>How hard the encoder works: Fast is the quickest, High sounds best.</source>
        <translation>Wie gründlich der Encoder arbeitet: Schnell ist am schnellsten, Hoch klingt am besten.</translation>
    </message>
    <message>
        <source>Bit Rate Mode:</source>
        <translation>Bitratenmodus:</translation>
    </message>
    <message>
        <source>Encoder Quality:</source>
        <translation>Encoder-Qualität:</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>Stapelverarbeitung</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Automatic converts one file per processor core.</source>
        <translation>Automatisch konvertiert eine Datei je Prozessorkern.</translation>
    </message>
    <message>
        <source>Convert</source>
        <extracomment>Before the number of files: &quot;Convert [n] files at once&quot;.</extracomment>
        <translation>Gleichzeitig</translation>
    </message>
    <message>
        <source>files at once</source>
        <extracomment>After the number of files: &quot;Convert [n] files at once&quot;.</extracomment>
        <translation>Dateien konvertieren</translation>
    </message>
    <message>
        <source>Stop the batch when a file fails</source>
        <translation>Stapel anhalten, wenn eine Datei fehlschlägt</translation>
    </message>
    <message>
        <source>Skip files whose MP3 exists already</source>
        <translation>Dateien überspringen, deren MP3 schon vorhanden ist</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation>Konvertierung</translation>
    </message>
    <message>
        <source>Files, Tags and Batch</source>
        <translation>Dateien, Tags und Stapel</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>ID3v2.4 (recommended)</source>
        <translation>ID3v2.4 (empfohlen)</translation>
    </message>
    <message>
        <source>ID3v2.3 (older players and car stereos)</source>
        <translation>ID3v2.3 (ältere Player und Autoradios)</translation>
    </message>
    <message>
        <source>Every field of the Vorbis comment, the pictures and ReplayGain go into this tag.
ID3v2.3 joins several values of a field with &quot;/&quot;.</source>
        <translation>Jedes Feld des Vorbis-Kommentars, die Bilder und ReplayGain kommen in dieses Tag.
ID3v2.3 verbindet mehrere Werte eines Felds mit „/“.</translation>
    </message>
    <message>
        <source>ID3v2 version:</source>
        <translation>ID3v2-Version:</translation>
    </message>
    <message>
        <source>Output Files</source>
        <translation>Ausgabedateien</translation>
    </message>
    <message>
        <source>the source&apos;s name</source>
        <translation>der Name der Quelle</translation>
    </message>
    <message>
        <source>Fields: %1. A &quot;/&quot; makes a sub-folder.</source>
        <translation>Felder: %1. Ein „/“ erzeugt einen Unterordner.</translation>
    </message>
    <message>
        <source>Insert a field</source>
        <translation>Ein Feld einfügen</translation>
    </message>
    <message>
        <source>Give each MP3 its source&apos;s modification time</source>
        <translation>Jeder MP3-Datei die Änderungszeit ihrer Quelle geben</translation>
    </message>
    <message>
        <source>File Names:</source>
        <translation>Dateinamen:</translation>
    </message>
    <message>
        <source>Bits per Second:</source>
        <translation>Bits pro Sekunde:</translation>
    </message>
    <message>
        <source>Level %1</source>
        <translation>Stufe %1</translation>
    </message>
    <message>
        <source>NOTE: The Bitrate is Estimated  for Stereo 44100 Hz.</source>
        <translation>HINWEIS: Die Bitrate ist für Stereo mit 44100 Hz geschätzt.</translation>
    </message>
    <message>
        <source>NOTE: %1 kbit/s is not available at %2 Hz; using %3 kbit/s.</source>
        <translation>HINWEIS: %1 kbit/s gibt es bei %2 Hz nicht; verwendet werden %3 kbit/s.</translation>
    </message>
    <message>
        <source>Example: song.mp3 (the source&apos;s name)</source>
        <translation>Beispiel: song.mp3 (der Name der Quelle)</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Beispiel: %1</translation>
    </message>
    <message>
        <source>Cannot be used: %1</source>
        <translation>Nicht verwendbar: %1</translation>
    </message>
    <message>
        <source>Reset ALL Options, Are You Sure?</source>
        <translation>ALLE Einstellungen zurücksetzen? Sind Sie sicher?</translation>
    </message>
    <message>
        <source>Invalidate Output Folder!</source>
        <translation>Ungültiger Ausgabeordner!</translation>
    </message>
    <message>
        <source>The file-name pattern cannot be used: %1.</source>
        <translation>Das Dateinamenmuster ist nicht verwendbar: %1.</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Ausgabeordner</translation>
    </message>
    <message>
        <source>Choose output folder</source>
        <translation>Ausgabeordner wählen</translation>
    </message>
    <message>
        <source>Sampling frequency</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>Channel mode</source>
        <translation>Kanalmodus</translation>
    </message>
    <message>
        <source>Bit rate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>Constant bit rate</source>
        <translation>Konstante Bitrate</translation>
    </message>
    <message>
        <source>Variable bit rate, at the quality beside it</source>
        <translation>Variable Bitrate, mit der Qualität daneben</translation>
    </message>
    <message>
        <source>VBR quality</source>
        <translation>VBR-Qualität</translation>
    </message>
    <message>
        <source>Encoder quality</source>
        <translation>Encoder-Qualität</translation>
    </message>
    <message>
        <source>Files converted at once</source>
        <translation>Gleichzeitig konvertierte Dateien</translation>
    </message>
    <message>
        <source>Option pages</source>
        <translation>Einstellungsseiten</translation>
    </message>
    <message>
        <source>ID3v2 version</source>
        <translation>ID3v2-Version</translation>
    </message>
    <message>
        <source>File names</source>
        <translation>Dateinamen</translation>
    </message>
</context>
<context>
    <name>CProcessing</name>
    <message>
        <source>Processing Audio Files...</source>
        <translation>Audiodateien werden verarbeitet...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Loading files</source>
        <translation>Dateien werden geladen</translation>
    </message>
</context>
<context>
    <name>CResizeDlg</name>
    <message>
        <source>Fail to Save!</source>
        <translation>Speichern fehlgeschlagen!</translation>
    </message>
</context>
<context>
    <name>ConvertCommand</name>
    <message>
        <source>and %1 more.</source>
        <translation>und %1 weitere.</translation>
    </message>
    <message>
        <source>Nothing to convert: this file cannot be converted.</source>
        <translation>Nichts zu konvertieren: Diese Datei kann nicht konvertiert werden.</translation>
    </message>
    <message>
        <source>Nothing to convert: none of these %1 files can be converted.</source>
        <translation>Nichts zu konvertieren: Keine dieser %1 Dateien kann konvertiert werden.</translation>
    </message>
</context>
<context>
    <name>DesktopOpen</name>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>Unable to open:

%1

No application could be started to open it: the desktop has no handler for it (xdg-open is missing or failed).</source>
        <translation>Öffnen nicht möglich:

%1

Es konnte keine Anwendung zum Öffnen gestartet werden: Die Arbeitsumgebung hat kein Programm dafür (xdg-open fehlt oder ist fehlgeschlagen).</translation>
    </message>
    <message>
        <source>Unable to show the properties of:

%1

No file manager answered: %2.</source>
        <translation>Die Eigenschaften können nicht angezeigt werden:

%1

Keine Dateiverwaltung hat geantwortet: %2.</translation>
    </message>
</context>
<context>
    <name>FailedFilesList</name>
    <message>
        <source>Failed file</source>
        <translation>Fehlgeschlagene Datei</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
</context>
<context>
    <name>FileListColumns</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Album Artist</source>
        <translation>Album-Interpret</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Titelnr.</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Size(MB)</source>
        <translation>Größe (MB)</translation>
    </message>
    <message>
        <source>Last Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>Frequenz</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>1 (Mono)</source>
        <translation>1 (Mono)</translation>
    </message>
    <message>
        <source>2 (Stereo)</source>
        <translation>2 (Stereo)</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Vorbis Comment</source>
        <translation>Vorbis-Kommentar</translation>
    </message>
</context>
<context>
    <name>FolderTreeModel</name>
    <message>
        <source>Home</source>
        <translation>Persönlicher Ordner</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
</context>
<context>
    <name>FolderTreeOperations</name>
    <message>
        <source>Open Folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Folder Properties</source>
        <translation>Ordnereigenschaften</translation>
    </message>
    <message>
        <source>Delete Folder</source>
        <translation>Ordner löschen</translation>
    </message>
    <message>
        <source>Do you want to delete the folder &quot;%1&quot; and everything in it for good?

This cannot be undone.</source>
        <translation>Möchten Sie den Ordner „%1“ mit seinem gesamten Inhalt endgültig löschen?

Das kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Do you want to move the folder &quot;%1&quot; and everything in it to the Trash?</source>
        <translation>Möchten Sie den Ordner „%1“ mit seinem gesamten Inhalt in den Papierkorb verschieben?</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be moved to the Trash from here.

Do you want to delete it for good instead?</source>
        <translation>Der Ordner „%1“ kann von hier nicht in den Papierkorb verschoben werden.

Möchten Sie ihn stattdessen endgültig löschen?</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be moved to the Trash: %2.

Do you want to delete it for good instead?</source>
        <translation>Der Ordner „%1“ kann nicht in den Papierkorb verschoben werden: %2.

Möchten Sie ihn stattdessen endgültig löschen?</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be deleted: %2.</source>
        <translation>Der Ordner „%1“ konnte nicht gelöscht werden: %2.</translation>
    </message>
    <message>
        <source>Rename Folder</source>
        <translation>Ordner umbenennen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be renamed to &quot;%2&quot;: %3.</source>
        <translation>„%1“ kann nicht in „%2“ umbenannt werden: %3.</translation>
    </message>
</context>
<context>
    <name>NamePattern</name>
    <message>
        <source>a name between &quot;/&quot; is empty</source>
        <translation>ein Name zwischen „/“ ist leer</translation>
    </message>
    <message>
        <source>a &quot;{&quot; without its &quot;}&quot;</source>
        <translation>eine „{“ ohne ihre „}“</translation>
    </message>
    <message>
        <source>unknown field {%1}</source>
        <translation>unbekanntes Feld {%1}</translation>
    </message>
    <message>
        <source>a &quot;}&quot; without its &quot;{&quot;</source>
        <translation>eine „}“ ohne ihre „{“</translation>
    </message>
    <message>
        <source>a control character in the pattern</source>
        <translation>ein Steuerzeichen im Muster</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be a name</source>
        <translation>„%1“ kann kein Name sein</translation>
    </message>
    <message>
        <source>the pattern is empty</source>
        <translation>das Muster ist leer</translation>
    </message>
    <message>
        <source>a name does not fit %1 bytes</source>
        <translation>ein Name passt nicht in %1 Bytes</translation>
    </message>
</context>
<context>
    <name>ReportTips</name>
    <message>
        <source>Drag &amp; Drop files and folders here</source>
        <translation>Dateien und Ordner hierher ziehen</translation>
    </message>
    <message>
        <source>Add files by clicking the &quot;Add Files&quot; toolbar button</source>
        <translation>Dateien mit dem Knopf „Datei(en) hinzufügen“ in der Werkzeugleiste hinzufügen</translation>
    </message>
    <message>
        <source>Add folder by clicking the &quot;Add Folder&quot; toolbar button</source>
        <translation>Ordner mit dem Knopf „Ordner ohne Unterordner hinzufügen“ in der Werkzeugleiste hinzufügen</translation>
    </message>
    <message>
        <source>Add subfolders by clicking the &quot;Add SubFolders&quot; toolbar button</source>
        <translation>Unterordner mit dem Knopf „Ordner mit Unterordnern hinzufügen“ in der Werkzeugleiste hinzufügen</translation>
    </message>
    <message>
        <source>When you select one folder of the left folder tree, press the CTRL key at the same time, the soft will search and add all audio files in the subfolders</source>
        <translation>Mit gedrückter Strg-Taste beim Klick auf einen Ordner im Ordnerbaum kommen auch die Audiodateien seiner Unterordner hinzu</translation>
    </message>
    <message>
        <source>When you select one folder of the left folder tree, press the SHIFT key at the same time, the soft will NOT clear the existing file list</source>
        <translation>Mit gedrückter Umschalttaste beim Klick auf einen Ordner im Ordnerbaum bleibt die vorhandene Dateiliste erhalten</translation>
    </message>
    <message>
        <source>You can drag &amp; drop files in the file list to your file manager to copy these files</source>
        <translation>Ziehen Sie Dateien aus der Dateiliste in Ihre Dateiverwaltung, um sie dorthin zu kopieren</translation>
    </message>
    <message>
        <source>Right click items in the file list and click the floating popup menu to perform various file operations</source>
        <translation>Ein Rechtsklick auf Einträge der Dateiliste öffnet ein Kontextmenü mit verschiedenen Dateiaktionen</translation>
    </message>
    <message>
        <source>Click the column header to sort the file list</source>
        <translation>Klicken Sie auf einen Spaltenkopf, um die Dateiliste zu sortieren</translation>
    </message>
    <message>
        <source>Right click the column header and click the floating popup menu to show/hide columns</source>
        <translation>Ein Rechtsklick auf die Spaltenköpfe öffnet ein Kontextmenü zum Ein- und Ausblenden von Spalten</translation>
    </message>
</context>
<context>
    <name>SettingsSummary</name>
    <message>
        <source> Automatic Frequency;</source>
        <translation> Automatische Frequenz;</translation>
    </message>
    <message>
        <source> Automatic Channel;</source>
        <translation> Automatische Kanäle;</translation>
    </message>
    <message>
        <source> Mono;</source>
        <translation> Mono;</translation>
    </message>
    <message>
        <source> Stereo;</source>
        <translation> Stereo;</translation>
    </message>
    <message>
        <source> Joint Stereo;</source>
        <translation> Joint Stereo;</translation>
    </message>
    <message>
        <source> Dual Channel;</source>
        <translation> Zweikanal;</translation>
    </message>
</context>
<context>
    <name>ShellOperations</name>
    <message>
        <source>there is no session bus</source>
        <translation>es gibt keinen Sitzungsbus</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>New Folder (%1)</source>
        <translation>Neuer Ordner (%1)</translation>
    </message>
    <message>
        <source>no error</source>
        <translation>kein Fehler</translation>
    </message>
    <message>
        <source>the name is empty, &quot;.&quot;, &quot;..&quot; or contains &quot;/&quot;</source>
        <translation>der Name ist leer, „.“ oder „..“ oder enthält „/“</translation>
    </message>
    <message>
        <source>an item of that name already exists</source>
        <translation>ein Eintrag dieses Namens ist schon vorhanden</translation>
    </message>
    <message>
        <source>it no longer exists</source>
        <translation>er ist nicht mehr vorhanden</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>there is no Trash for this location</source>
        <translation>für diesen Ort gibt es keinen Papierkorb</translation>
    </message>
    <message>
        <source>its path holds a name that is not valid UTF-8, which the Trash cannot take</source>
        <translation>sein Pfad enthält einen Namen, der kein gültiges UTF-8 ist; der Papierkorb kann ihn nicht aufnehmen</translation>
    </message>
    <message>
        <source>the operation failed</source>
        <translation>der Vorgang ist fehlgeschlagen</translation>
    </message>
</context>
</TS>
