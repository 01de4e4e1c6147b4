// The capture of every link of a page shown in the built-in browser, with the
// real web engine: from the confirmation to the last address in the capture
// list.
#include "benchmarks.h"
#include "support.h"

#include "app/addresslistview.h"
#include "browser/webbrowser.h"
#include "export/htmlpage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace lantrove::bench {

namespace {

QByteArray linksPage(int count)
{
    QByteArray page("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Liens</title>"
                    "</head><body>\n");
    for (const QString &address : generateAddresses(count, 17)) {
        const QByteArray escaped = escapeAddress(address).toUtf8();
        page += "<p><a href=\"" + escaped + "\">" + escaped + "</a></p>\n";
    }
    page += "</body></html>\n";
    return page;
}

void captureLinks(benchmark::State &state)
{
    const int count = int(state.range(0));
    const ProgramFolder folder(0);
    const QString pagePath = folder.path() + QStringLiteral("/liens.html");
    {
        QFile page(pagePath);
        if (!page.open(QIODevice::WriteOnly) || page.write(linksPage(count)) < 0) {
            state.SkipWithError("cannot write the page");
            return;
        }
    }
    Window window(folder.location());
    showAndWaitForFirstPaint(*window.form);
    WebBrowser &browser = window.form->webBrowser();
    bool loaded = false;
    QObject::connect(&browser, &WebBrowser::NavigateComplete2, [&loaded] { loaded = true; });
    browser.Navigate(pagePath);
    QElapsedTimer waited;
    waited.start();
    while (!loaded && waited.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!loaded) {
        state.SkipWithError("the page never loaded");
        return;
    }
    AddressList &captures =
        window.form->findChild<AddressListView *>(QStringLiteral("ListBox1"))->addresses();
    for (auto _ : state) {
        state.PauseTiming();
        captures.clear();
        window.dialogs.confirmAnswers.push_back(true);
        state.ResumeTiming();
        try {
            window.form->BtnCaptadressesClick();
        } catch (const std::exception &error) {
            state.SkipWithError(error.what());
            return;
        }
        if (captures.count() != count) {
            state.SkipWithError("not every link reached the capture list");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

void registerCaptureBenchmarks()
{
    once(benchmark::RegisterBenchmark("capture_links", captureLinks))->Arg(10'000)->ArgName("links");
}

} // namespace lantrove::bench
