// The score chart window: the five subscores as horizontal bars on a fixed
// scale from 0 to 9.9. The window opens with every bar at zero; shortly
// after it shows, the bars grow once to their values in a short animation.
#pragma once

#include "scores/WeiData.h"

#include <QColor>
#include <QDialog>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QBarCategoryAxis;
class QBarSet;
class QChartView;
class QHorizontalStackedBarSeries;
class QTimer;
class QValueAxis;

namespace weichart {
class BarDecoration;
class OutlinedText;
class ChartLegend;
}  // namespace weichart

class TWeiChart_form : public QDialog {
    Q_OBJECT
public:
    using Translator = std::function<QString(const QString&)>;

    // `translate` looks up the bar labels. `scores` is read when the
    // animation runs, so it must outlive the window; the main window passes
    // the scores on show.
    TWeiChart_form(QWidget* owner, Translator translate, const wei_data& scores);
    ~TWeiChart_form() override;

    // The five bars are the points 0 to 4; point 0 lies at the bottom.
    static constexpr int PointCount = 5;

    // Client area at design.
    static constexpr QSize DesignClientSize{975, 511};
    // Title bar and borders of a sizeable window at 96 pixels per inch. The
    // smallest outer size, 800x430, is kept as a client size without them.
    static constexpr QSize DesignFrameSize{16, 39};
    static constexpr QSize MinimumOuterSize{800, 430};

    // The value axis always runs from 0 to here, whatever the values are.
    static constexpr double AxisMaximum = 9.9;

    // What the legend entries say: the bar's label alone while the bars
    // grow, its value followed by the label at the end.
    enum class LegendTextStyle { Label, ValueAndLabel };

    // The bars, by point index.
    double PointValue(int index) const;
    QString PointLabel(int index) const;
    QColor PointColour(int index) const;
    QBarSet* PointSet(int index) const;
    // The mark on the bar: its current value.
    QString PointMark(int index) const;
    // The mark's place, in the coordinates of MyChart.
    QRectF PointMarkRect(int index) const;

    // The legend entries, by point index.
    LegendTextStyle LegendStyle() const { return legendStyle_; }
    QString LegendText(int index) const;
    QColor LegendTextColour(int index) const;
    // The entry's place (colour box and text), in the coordinates of MyChart.
    QRectF LegendEntryRect(int index) const;

    QValueAxis* ValueAxis() const { return valueAxis_; }
    QBarCategoryAxis* LabelAxis() const { return labelAxis_; }

    // The animation: 21 steps, then the exact values and the legend with
    // values. AnimationStep(i) is emitted after step i has set the bars.
    void Timer1Timer();

    // A value as the marks and the legend show it: up to three decimals,
    // without trailing zeros ("7.46", "7.5", "3", "0"), with "." as the
    // decimal point whatever the locale.
    static QString FormatValue(double value);

    // The font family of the chart texts among the installed ones: the thin
    // "Roboto Th" face of the design, else another thin or plain Roboto,
    // else an empty name for the platform's default.
    static QString ChartFontFamily(const QStringList& installedFamilies);

    // The client size to open with: `client` reduced so that it and `frame`
    // fit into `available`, but never below `minimumClient`.
    static QSize FittedClientSize(const QSize& client, const QSize& frame, const QSize& minimumClient,
                                  const QRect& available);

    // The colour of a bar; it depends on the point index only.
    static QColor BarColour(int index);

    // Components.
    QChartView* MyChart = nullptr;
    QHorizontalStackedBarSeries* Series2 = nullptr;
    QTimer* Timer1 = nullptr;

    void setVisible(bool visible) override;

signals:
    void AnimationStep(int step);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildDesign();
    void BuildChart();
    void FormCreate();
    void FormShow();

    double ScoreOf(int index) const;
    void SetPointValue(int index, double value);
    void SetLegendTextStyle(LegendTextStyle style);
    void UpdateLegendTexts();
    void UpdateDescription();
    void LayOutChart();
    void PlaceDecorations();

    Translator translate_;
    const wei_data& scores_;
    QString fontFamily_;
    LegendTextStyle legendStyle_ = LegendTextStyle::Label;
    std::array<QString, PointCount> labels_;
    std::array<QBarSet*, PointCount> sets_{};
    std::array<weichart::BarDecoration*, PointCount> decorations_{};
    std::array<weichart::OutlinedText*, PointCount> marks_{};
    weichart::ChartLegend* legend_ = nullptr;
    QValueAxis* valueAxis_ = nullptr;
    QBarCategoryAxis* labelAxis_ = nullptr;
    double depth_ = 0;
    bool fittedToScreen_ = false;
};

// The chart window while it is open, else null. The window that opens it
// sets it; the window clears it when it goes.
extern TWeiChart_form* WeiChart_form;
