// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A file list box: the files of one folder that match a pattern, sorted by
// name, and the mouse button of every release. The right button only offers
// a popup menu: it leaves the selection as the operator made it.
#include "core/program_folder.h"

#include <QListWidget>

namespace morrowby {

class FileListBox : public QListWidget {
    Q_OBJECT
public:
    // `pattern` as a folder listing takes it: "*.sco", or several joined
    // by ";" ("*.sco;*.tx_"), matched regardless of case.
    FileListBox(const QString& pattern, QWidget* parent = nullptr);

    // Points the list at a folder and lists it again.
    void setFolder(const fs::path& folder);
    // Lists these names instead of a folder's (the days of other desks);
    // names still there stay selected. setFolder lists a folder again.
    void showNames(const QStringList& names);
    // Lists the folder again for another pattern.
    void setPattern(const QString& pattern);
    // Lists the folder again; names still there stay selected, and an
    // unchanged folder leaves the list untouched.
    void refresh();
    QStringList names() const;
    QStringList selectedNames() const; // in list order

signals:
    void mouseReleased(Qt::MouseButton button);
    // The menu key, or Shift+F10: the keyboard's right button.
    void menuKeyPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void replaceNames(const QStringList& now);

    QString pattern_;
    fs::path folder_;
    bool fixedNames_ = false;
};

} // namespace morrowby
