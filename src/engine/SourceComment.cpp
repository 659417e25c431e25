/*
 * Turns libvorbis's comment array into name/value pairs in their order, with names upper-cased.
 */
#include "SourceComment.h"

#include <vorbis/codec.h>

CommentEntries CommentEntriesOf(const vorbis_comment& comment)
{
    CommentEntries entries;
    for (int i = 0; i < comment.comments; ++i) {
        // A missing lengths array is treated as length 0 for every entry, so each entry is
        // skipped.
        const int length = comment.comment_lengths ? comment.comment_lengths[i] : 0;
        if (!comment.user_comments[i] || length <= 0)
            continue;
        const QByteArrayView entry(comment.user_comments[i], length);
        const qsizetype equals = entry.indexOf('=');
        // An index of 0 means the name is empty, and -1 means there is no "=". Both cases are
        // skipped.
        if (equals <= 0)
            continue;
        entries.push_back({entry.first(equals).toByteArray().toUpper(), entry.sliced(equals + 1).toByteArray()});
    }
    return entries;
}
