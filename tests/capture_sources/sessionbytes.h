/*
 * Appends commands to one byte buffer that begins with a four-byte signature and a version. The
 * named builders come down to command, which returns the object, so calls chain in the order of
 * the file. Nothing checks that order or the ids, so a test can describe a broken history as
 * easily as a sound one. The header takes eight bytes, which tests slice off to join the commands
 * of one file to another.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <initializer_list>

namespace lantrove::testing {

// A Chromium session file written command by command, the way the browser
// lays them out.
class SessionBytes {
public:
    explicit SessionBytes(qint32 version = 3) : bytes_("SNSS") { int32(bytes_, version); }

    SessionBytes &command(quint8 id, const QByteArray &payload)
    {
        // The size counts the id byte and the payload but not itself: a marker without payload has
        // size 1, two integers have size 9. It has 16 bits, so a payload may hold at most 65534
        // bytes.
        const quint16 size = qToLittleEndian(quint16(payload.size() + 1));
        bytes_.append(reinterpret_cast<const char *>(&size), 2);
        bytes_.append(char(id));
        bytes_.append(payload);
        return *this;
    }
    SessionBytes &ints(quint8 id, std::initializer_list<qint32> values)
    {
        QByteArray payload;
        for (qint32 value : values)
            int32(payload, value);
        return command(id, payload);
    }

    SessionBytes &tabWindow(qint32 window, qint32 tab) { return ints(0, {window, tab}); }
    SessionBytes &tabPlace(qint32 tab, qint32 place) { return ints(2, {tab, place}); }
    SessionBytes &selectedNavigation(qint32 tab, qint32 index) { return ints(7, {tab, index}); }
    SessionBytes &selectedTab(qint32 window, qint32 place) { return ints(8, {window, place}); }
    SessionBytes &activeWindow(qint32 window) { return ints(20, {window}); }
    // The id, padding, then a 64-bit time.
    SessionBytes &tabClosed(qint32 tab) { return ints(16, {tab, 0, 0x4ec12f00, 0x002fc14e}); }
    SessionBytes &windowClosed(qint32 window) { return ints(17, {window, 0, 0x4ec12f00, 0x002fc14e}); }
    SessionBytes &prunedFromBack(qint32 tab, qint32 index) { return ints(5, {tab, index}); }
    SessionBytes &prunedFromFront(qint32 tab, qint32 count) { return ints(11, {tab, count}); }
    SessionBytes &pathPruned(qint32 tab, qint32 index, qint32 count) { return ints(24, {tab, index, count}); }
    SessionBytes &marker() { return command(255, {}); }

    // A navigation's pickle: its size, then the tab, the index, the address,
    // the title, and some of the fields that follow them.
    SessionBytes &navigation(qint32 tab, qint32 index, const QByteArray &url, const QString &title)
    {
        return command(6, navigationPayload(tab, index, url, title));
    }
    // Public and apart from navigation so that a test can cut the payload short and pass it to
    // command itself.
    static QByteArray navigationPayload(qint32 tab, qint32 index, const QByteArray &url,
                                        const QString &title)
    {
        QByteArray fields;
        int32(fields, tab);
        int32(fields, index);
        int32(fields, qint32(url.size()));
        fields.append(url);
        pad(fields);
        // The title's length counts UTF-16 units, not bytes or characters: a character outside the
        // basic plane counts as two. The address above is counted in bytes. Neither count includes
        // the padding.
        int32(fields, qint32(title.size()));
        for (QChar unit : title) {
            const quint16 little = qToLittleEndian(unit.unicode());
            fields.append(reinterpret_cast<const char *>(&little), 2);
        }
        pad(fields);
        int32(fields, 0);    // page state, empty
        int32(fields, 1);    // transition type
        int32(fields, 0x41); // type mask
        QByteArray payload;
        // Counts the fields after it, not its own four bytes.
        int32(payload, qint32(fields.size()));
        return payload + fields;
    }

    // A window with one tab showing one page, as the browser first writes it.
    SessionBytes &window(qint32 window, qint32 tab, const QByteArray &url, const QString &title = {})
    {
        return tabWindow(window, tab).tabPlace(tab, 0).selectedTab(window, 0).selectedNavigation(tab, 0)
            .navigation(tab, 0, url, title);
    }

    const QByteArray &bytes() const { return bytes_; }
    // Lets a chain of calls stand where a QByteArray is expected, as in a table of test cases.
    operator QByteArray() const { return bytes_; }

private:
    static void int32(QByteArray &to, qint32 value)
    {
        value = qToLittleEndian(value);
        to.append(reinterpret_cast<const char *>(&value), 4);
    }
    // Fills up to a multiple of four: 12 bytes of integers and a 14-byte address make 26, so two
    // zeros follow.
    static void pad(QByteArray &to)
    {
        while (to.size() % 4)
            to.append('\0');
    }

    QByteArray bytes_;
};

} // namespace lantrove::testing
