#pragma once

#include "platform/page.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QUrl>

class QPushButton;

namespace platform {
class Deployment;
class WebView;
} // namespace platform

/// A row of three buttons above a web view: the first puts ReturnView back as the content of
/// the page of the window that shows the view (what the page showed is hidden, never deleted:
/// the page keeps pointers to it), the second shows a fixed notice there, and the
/// third starts the alternate field extraction with ExtractionHost as its host. The first two do
/// nothing while the view is in no window. No screen shows this view.
class ToolButtonsView : public platform::ContentView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToolButtonsView)

public:
    explicit ToolButtonsView(QWidget *parent = nullptr);

    /// What the first button makes the content of the window's page; empty at first.
    QPointer<QWidget> ReturnView;
    /// What the third button hands to the field extraction as its host; empty at first.
    QPointer<QWidget> ExtractionHost;

    QPushButton *ToolReturnButton = nullptr;
    QPushButton *ToolNoticeButton = nullptr;
    QPushButton *ToolExtractButton = nullptr;
    platform::WebView *ToolWebView = nullptr;

    /// The page the web view shows: the deployment's Tools/WebAddress (http or https), or a
    /// blank page when it is unset. Throws DeploymentError when it is malformed.
    static QUrl WebAddress(const platform::Deployment &deployment);

private:
    void InitializeComponent();
    void OnReturnClicked();
    QCoro::Task<> OnNoticeClicked();
    void OnExtractClicked();
};
