#include "capture/sources/httpanswer.h"

#include <QList>
#include <algorithm>
#include <optional>

namespace lantrove {

namespace {

constexpr qint64 kMaxChunkSizeLine = 1024;

// A decimal or hexadecimal size without sign or blanks inside; nothing when
// it is no such number or beyond limit.
std::optional<qint64> sizeValue(QByteArrayView text, int base, qint64 limit)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

} // namespace

HttpAnswer::HttpAnswer(qint64 maxBody, qint64 maxHead) : maxBody_(maxBody), maxHead_(maxHead) {}

HttpAnswer::State HttpAnswer::feed(QByteArrayView bytes)
{
    while (state_ == State::reading && !bytes.isEmpty()) {
        switch (part_) {
        case Part::head:
            readHead(bytes);
            break;
        case Part::identity:
            if (takeBody(bytes))
                state_ = State::complete;
            break;
        case Part::untilEnd:
            if (bytes.size() > maxBody_ - body_.size())
                return state_ = State::refused;
            body_ += bytes;
            bytes = {};
            break;
        case Part::chunkSize:
            readChunkSize(bytes);
            break;
        case Part::chunkData:
            if (takeBody(bytes))
                part_ = Part::chunkEnd;
            break;
        case Part::chunkEnd:
            readChunkEnd(bytes);
            break;
        }
    }
    return state_;
}

HttpAnswer::State HttpAnswer::end()
{
    if (state_ == State::reading)
        state_ = part_ == Part::untilEnd ? State::complete : State::refused;
    return state_;
}

void HttpAnswer::readHead(QByteArrayView &bytes)
{
    // The blank line may straddle two pieces: look again from a little
    // before the new bytes.
    const qsizetype old = line_.size();
    const qsizetype from = std::max<qsizetype>(0, old - 3);
    const qsizetype taken = std::min<qsizetype>(bytes.size(), maxHead_ + 4 - old);
    line_ += bytes.first(taken);
    const qsizetype blank = line_.indexOf("\r\n\r\n", from);
    if (blank < 0) {
        bytes = bytes.sliced(taken);
        // A head of maxHead bytes is complete only with its blank line, four
        // bytes more: refuse once those cannot end it any more, whatever the
        // pieces.
        if (line_.size() >= maxHead_ + 4)
            refuse();
        return;
    }
    // Whatever follows the blank line is already body.
    bytes = bytes.sliced(blank + 4 - old);
    line_.truncate(blank);
    takeHead();
    line_.clear();
}

void HttpAnswer::takeHead()
{
    const QList<QByteArray> lines = line_.split('\n');
    const auto text = [](QByteArrayView line) {
        return line.endsWith('\r') ? line.chopped(1) : line;
    };

    // "HTTP/1.x 200", then a reason or nothing. A redirection is not followed.
    const QByteArrayView status = text(lines.first());
    if (status.size() < 12 || !status.startsWith("HTTP/1.") || status[7] < '0' ||
        status[7] > '9' || status.sliced(8, 4) != " 200" ||
        (status.size() > 12 && status[12] != ' '))
        return refuse();

    std::optional<qint64> length;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = text(lines[i]);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return refuse();
        const QByteArray name = line.first(colon).trimmed().toByteArray().toLower();
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (name == "content-length") {
            // A size beyond the limit is refused before any of it comes.
            const std::optional<qint64> size = sizeValue(value, 10, maxBody_);
            if (!size || (length && *length != *size))
                return refuse();
            length = size;
        } else if (name == "transfer-encoding") {
            if (value.toByteArray().toLower() != "chunked")
                return refuse();
            chunked = true;
        }
    }
    if (chunked) {
        part_ = Part::chunkSize;
    } else if (length) {
        part_ = Part::identity;
        remaining_ = *length;
        if (remaining_ == 0)
            state_ = State::complete;
    } else {
        part_ = Part::untilEnd;
    }
}

void HttpAnswer::readChunkSize(QByteArrayView &bytes)
{
    const qsizetype newline = bytes.indexOf('\n');
    const qsizetype taken = newline < 0 ? bytes.size() : newline + 1;
    line_ += bytes.first(taken);
    bytes = bytes.sliced(taken);
    if (line_.size() > kMaxChunkSizeLine || (newline >= 0 && !line_.endsWith("\r\n")))
        return refuse();
    if (newline < 0)
        return;
    // "<hex size>[;extensions]": the size may not outgrow the body's room.
    QByteArrayView size = QByteArrayView(line_).chopped(2);
    if (const qsizetype semicolon = size.indexOf(';'); semicolon >= 0)
        size = size.first(semicolon);
    const std::optional<qint64> value = sizeValue(size.trimmed(), 16, maxBody_ - body_.size());
    line_.clear();
    if (!value)
        return refuse();
    // The last chunk: trailers, if any, are not waited for.
    if (*value == 0) {
        state_ = State::complete;
        return;
    }
    remaining_ = *value;
    part_ = Part::chunkData;
}

void HttpAnswer::readChunkEnd(QByteArrayView &bytes)
{
    const qsizetype taken = std::min<qsizetype>(2 - line_.size(), bytes.size());
    line_ += bytes.first(taken);
    bytes = bytes.sliced(taken);
    if (!QByteArrayView("\r\n").startsWith(line_))
        return refuse();
    if (line_.size() < 2)
        return;
    line_.clear();
    part_ = Part::chunkSize;
}

bool HttpAnswer::takeBody(QByteArrayView &bytes)
{
    const qint64 count = std::min<qint64>(remaining_, bytes.size());
    body_ += bytes.first(count);
    bytes = bytes.sliced(count);
    remaining_ -= count;
    return remaining_ == 0;
}

} // namespace lantrove
