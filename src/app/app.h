#pragma once

#include <QObject>

/// The application object: merges the colour and then the style resources into the application
/// and makes the shell its main page.
class App : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(App)

public:
    explicit App(QObject *parent = nullptr);

private:
    void InitializeComponent();
};
