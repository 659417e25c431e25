#pragma once
// CKestroApp: the desktop program's start. It answers --help and --version without a display,
// lets Qt take its own options (-style, -platform, -reverse, ...) and then reads its own (paths
// only), lets one instance run per user and executable name (a later start hands its paths to
// the running window and ends; when that window does not answer, a box offers a separate window
// of its own, which leaves later starts to the first), sets up the icons and the conversion
// library, shows the main window, loads the paths it was given, and ends the program cleanly on
// SIGTERM, SIGHUP and SIGINT (settings saved, a running batch stopped, exit status 0).
//
// Threads: the GUI thread.

class CKestroApp {
public:
    // Runs the program; returns its exit status.
    static int Run(int argc, char** argv);
};
