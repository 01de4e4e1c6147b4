#include "capture/extraction.h"
#include "capture/fakeexternalbrowser.h"

#include <gtest/gtest.h>

#include "support/qtprint.h"

using namespace lantrove;

namespace {

struct Case {
    const char *what;
    const char *reply;
    const char *address;
};

const Case kCases[] = {
    {"the example", R"("abc",)", "abc"},
    {"address and title", R"("http://a.example/p?q=1","Titre")", "http://a.example/p?q=1"},
    {"empty reply", "", ""},
    {"no comma, no quote", "abcdef", ""},
    {"no comma, closing quote at the end", R"("http://a.example/")", "http://a.example/"},
    {"comma at position 1", ",abcdef", ""},
    {"comma at position 2", "a,bcdef", ""},
    {"comma at position 3", "ab,cdef", ""},
    {"comma at position 4", "abc,def", "b"},
    {"quoted, comma at position 3", R"("",x)", ""},
    {"quoted, comma at position 4", R"("a",x)", "a"},
    {"one comma in the address", R"("http://w.example/wiki/Washington,_D.C.","Washington")",
     "http://w.example/wiki/Washington,_D.C."},
    {"several commas in the address", R"("http://a.example/x,y,,z","t,u")",
     "http://a.example/x,y,,z"},
    {"title with commas and quotes", R"("http://a.example/","Il a dit "oui", puis "non",")",
     "http://a.example/"},
    {"leading blanks keep the reply as received", R"(  "http://a.example/","t")",
     R"( "http://a.example/)"},
    {"no closing quote, old rule", R"("http://a.example/x,y)", "http://a.example/"},
};

} // namespace

TEST(ExtraireUrl, CutsTheAddressOutOfTheReply)
{
    for (const Case &c : kCases)
        EXPECT_EQ(ExtraireUrl(QString::fromUtf8(c.reply)), QString::fromUtf8(c.address)) << c.what;
}

TEST(LireInfoFenetre, TakesTheReplyUpToItsFirstZero)
{
    FakeExternalBrowser browser;
    browser.reply = QStringLiteral("\"http://a.example/\",\"t\"") + QChar(u'\0') + QStringLiteral("rest");
    EXPECT_EQ(LireInfoFenetre(browser, QStringLiteral("IExplore")), "\"http://a.example/\",\"t\"");
    EXPECT_EQ(browser.asked, 1);

    browser.reply = QString(QChar(u'\0')) + QStringLiteral("\"x\",");
    EXPECT_EQ(LireInfoFenetre(browser, QStringLiteral("IExplore")), "");
}

TEST(ReplyTitle, TakesTheTitleAfterTheAddress)
{
    const struct {
        const char *what;
        const char *reply;
        const char *title;
    } cases[] = {
        {"address and title", R"("http://a.example/p?q=1","Titre")", "Titre"},
        {"commas in the address", R"("http://w.example/wiki/Washington,_D.C.","Washington, D.C.")",
         "Washington, D.C."},
        {"quotes and commas in the title", R"("http://a.example/","Il a dit "oui", puis "non",")",
         R"(Il a dit "oui", puis "non",)"},
        {"an empty title", R"("http://a.example/","")", ""},
        {"no title field", R"("http://a.example/")", ""},
        {"the example's empty field", R"("abc",)", ""},
        {"a title without quotes", R"("http://a.example/",Titre)", "Titre"},
        {"a title without its closing quote", R"("http://a.example/","Titre)", "Titre"},
        {"no closing quote after the address", R"("http://a.example/x,y)", ""},
        {"empty reply", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(replyTitle(QString::fromUtf8(c.reply)), QString::fromUtf8(c.title)) << c.what;
}
