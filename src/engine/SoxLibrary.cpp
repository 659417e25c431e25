/*
 * Routes libsox's messages through a thread-local pointer. InitSoxLibrary installs the handler
 * once. Each SoxMessageRoute points that pointer at a JobLog while it lives and then restores the
 * previous one, so routes can nest on one thread.
 */
#include "SoxLibrary.h"

#include "JobLog.h"

#include <sox.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

thread_local JobLog* t_messageLog = nullptr;

// libsox levels: 1 failure, 2 warning, 3 and above information and debugging.
void RouteSoxMessage(unsigned level, const char* file, const char* format, va_list args)
{
    if (!t_messageLog || level > 2)
        return;
    char text[512];
    // Text longer than 511 bytes is cut short, and a formatting error drops the message.
    if (std::vsnprintf(text, sizeof text, format, args) < 0)
        return;
    t_messageLog->Add(QStringLiteral("libsox %1: %2").arg(QString::fromUtf8(file), QString::fromUtf8(text)),
                      level == 1 ? LOG_ERROR : LOG_INFO);
}

} // namespace

bool InitSoxLibrary()
{
    static bool ok = false;
    static std::once_flag once;
    std::call_once(once, [] {
        sox_get_globals()->output_message_handler = RouteSoxMessage;
        ok = sox_init() == SOX_SUCCESS;
    });
    return ok;
}

SoxMessageRoute::SoxMessageRoute(JobLog& log) : m_previous(t_messageLog)
{
    t_messageLog = &log;
}

SoxMessageRoute::~SoxMessageRoute()
{
    t_messageLog = m_previous;
}
