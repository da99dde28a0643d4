#pragma once

#include "platform/page.h"

/// The record form: one record of the organisation, searched, edited and saved.
class RecordFormPage : public platform::Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordFormPage)

public:
    explicit RecordFormPage(QWidget *parent = nullptr);

    /// Which form (and so which settings row) the page shows.
    QString FormCode;
    /// Whether a live data board opened the page.
    bool OpenedFromBoard = false;
};
