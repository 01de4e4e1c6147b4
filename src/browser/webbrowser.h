#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace lantrove {

// The embedded web browser: a thin wrapper over the web engine, made inside
// its host widget. It offers the operations and the four events that the
// browser page uses, under their usual names.
class WebBrowser : public QObject {
    Q_OBJECT

public:
    // Command ids and flags of QueryStatusWB / ExecWB.
    static constexpr int kCommandSaveAs = 4;
    static constexpr int kCommandPrint = 6;
    static constexpr int kCommandSupported = 1;
    static constexpr int kCommandEnabled = 2;
    static constexpr int kExecPromptUser = 1;
    // Commands of CommandStateChange.
    static constexpr int kNavigateForward = 1;
    static constexpr int kNavigateBack = 2;

    explicit WebBrowser(QWidget *host);
    ~WebBrowser() override;

    // Starts loading an address; throws Error when the engine refuses it.
    void Navigate(const QString &address);
    void Navigate(const QString &address, const QVariant &flags, const QVariant &targetFrame,
                  const QVariant &postData, const QVariant &headers);
    void GoBack();
    void GoForward();
    void Stop();
    void Refresh();
    int QueryStatusWB(int command) const;
    void ExecWB(int command, int option);

    // Whether a document is shown (nothing has been navigated to yet: none).
    bool hasDocument() const;
    // The target addresses of the shown document's links, in document order,
    // read in one call to the engine.
    QStringList links();

signals:
    void StatusTextChange(const QString &text);
    void BeforeNavigate2(const QString &address);
    void NavigateComplete2(const QString &address);
    void CommandStateChange(int command, bool enable);
};

} // namespace lantrove
