/*
 * Asks the terminal on a descriptor for its state and escapes control bytes before they are
 * printed.
 */
#include "Terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

bool IsTerminal(int fd)
{
    return ::isatty(fd) == 1;
}

int TerminalColumns(int fd)
{
    winsize size{};
    // A failed ioctl, as on a file or pipe, gives 0.
    return ::ioctl(fd, TIOCGWINSZ, &size) == 0 ? int(size.ws_col) : 0;
}

QByteArray EscapeControlBytes(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Padded to two hex digits: 0x07 becomes \x07, 0x1B becomes \x1b.
            out += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            out += "\\u00" + QByteArray::number(next, 16);
            ++i;
        } else {
            out += char(byte);
        }
    }
    return out;
}
