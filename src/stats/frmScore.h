// SPDX-FileCopyrightText: 2026 The Morrowby developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Today's top ten: the ten questions counted most often in the table in
// memory, and their printout on the default printer.
#include "stats/chart_view.h"
#include "ui/app_context.h"
#include "core/result.h"

#include <QDialog>
#include <QPalette>
#include <QPointer>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;

namespace morrowby {

class frmScore : public QDialog {
    Q_OBJECT
public:
    explicit frmScore(AppContext& context, QWidget* parent = nullptr);

    QGroupBox* Frame1() const { return frame1_; }
    QLabel* Label1(int k) const { return label1_.at(k); }
    QLabel* labQues(int k) const { return labQues_.at(k); }
    QLineEdit* txtCnt(int k) const { return txtCnt_.at(k); }
    QPushButton* Command1() const { return command1_; }
    QPushButton* Command2() const { return command2_; }
    // "圖表": the ranking as bars, and today's presses per hour.
    QPushButton* cmdChart() const { return cmdChart_; }
    QDialog* chartWindow() const;

    // Where "列印排行" prints: the system's default printer, or this PDF file
    // when one is named (the same drawing, kept as a file).
    QString pdfOutput;

    // The printout: the window's image, laid out for paper, on `printer`;
    // the window is laid out as before afterwards, also when printing fails.
    Failure PrintDown(QPrinter& printer);

private:
    void showRanking();
    void printRanking();
    void layOutForPaper();
    void layOutForScreen();
    void showChart();

    AppContext& ctx_;
    QGroupBox* frame1_ = nullptr;
    std::array<QLabel*, 10> label1_{};
    std::array<QLabel*, 10> labQues_{};
    std::array<QLineEdit*, 10> txtCnt_{};
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* cmdChart_ = nullptr;
    ChartHolder chart_;
    QPalette windowPalette_, framePalette_;
    QPointer<QWidget> focusBefore_;
};

} // namespace morrowby
