#include "Id3v23Frames.h"

#include <QRegularExpression>
#include <QString>

#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>

#include <vector>

namespace {

using TagLib::ID3v2::Frame;
using TagLib::ID3v2::TextIdentificationFrame;
using TagLib::ID3v2::UserTextIdentificationFrame;

const char* const kFramesWithout23[] = {"TDRL", "TDTG", "TMOO", "TPRO", "TSST"};

// Several values of one frame in 2.3, as common taggers write them.
const TagLib::String kValueSeparator("/");

bool Lacks23(const TagLib::ByteVector& id)
{
    for (const char* lacking : kFramesWithout23)
        if (id == lacking)
            return true;
    return false;
}

QString ToQString(const TagLib::String& text)
{
    return QString::fromStdString(text.to8Bit(true));
}

TagLib::String ToTagText(const QString& text)
{
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

// The frame's values as they stand (asProperties turns a date's "T" into a space) in a TXXX
// frame named by the frame's field; a frame of no known field gives its frame ID as the name.
void AddAsUserText(TagLib::ID3v2::Tag& tag, const TextIdentificationFrame& frame)
{
    const TagLib::PropertyMap properties = frame.asProperties();
    const TagLib::String name = properties.size() == 1 ? properties.begin()->first : TagLib::String(frame.frameID());
    tag.addFrame(new UserTextIdentificationFrame(name, frame.fieldList()));
}

// A date frame: `held` matches the start of a text that its 2.3 frames hold. When that is not
// the whole text, TXXX keeps the text and the frame the part that is held (or it goes).
void AdaptDate(TagLib::ID3v2::Tag& tag, TextIdentificationFrame* frame, const QRegularExpression& held)
{
    const QString text = ToQString(frame->toString());
    const QString part = held.match(text).captured();
    if (part == text)
        return;
    AddAsUserText(tag, *frame);
    if (part.isEmpty())
        tag.removeFrame(frame);
    else
        frame->setText(ToTagText(part));
}

void JoinValues(TextIdentificationFrame* frame)
{
    if (auto* user = dynamic_cast<UserTextIdentificationFrame*>(frame)) {
        TagLib::StringList values = user->fieldList();
        values.erase(values.begin()); // the description
        if (values.size() > 1)
            user->setText(values.toString(kValueSeparator));
    } else if (frame->fieldList().size() > 1) {
        frame->setText(frame->fieldList().toString(kValueSeparator));
    }
}

} // namespace

void AdaptFramesToId3v23(TagLib::ID3v2::Tag& tag)
{
    // TYER with TDAT and TIME hold 2009, 2009-05-01 and 2009-05-01T10:11; TORY a year.
    const QRegularExpression recordingDate(
        QStringLiteral("^[0-9]{4}(-[0-9][0-9]-[0-9][0-9](T[0-9][0-9]:[0-9][0-9])?)?"));
    const QRegularExpression year(QStringLiteral("^[0-9]{4}"));
    // Frames come and go below. Not a copy of TagLib's list: a copy shares the tag's, which
    // deletes its frames when the copy is the last to go.
    const std::vector<Frame*> frames(tag.frameList().begin(), tag.frameList().end());
    for (Frame* frame : frames) {
        auto* text = dynamic_cast<TextIdentificationFrame*>(frame);
        if (!text)
            continue;
        const TagLib::ByteVector id = frame->frameID();
        if (Lacks23(id)) {
            AddAsUserText(tag, *text);
            tag.removeFrame(frame);
        } else if (id == "TDRC") {
            AdaptDate(tag, text, recordingDate);
        } else if (id == "TDOR") {
            AdaptDate(tag, text, year);
        }
    }
    // TCON, TIPL and TMCL are TagLib's to convert; the frames added above are joined too.
    for (Frame* frame : tag.frameList()) {
        const TagLib::ByteVector id = frame->frameID();
        if (auto* text = dynamic_cast<TextIdentificationFrame*>(frame);
            text && id != "TCON" && id != "TIPL" && id != "TMCL")
            JoinValues(text);
    }
}
