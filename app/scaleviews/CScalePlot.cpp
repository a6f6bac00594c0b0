#include "app/scaleviews/CScalePlot.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgGenerator>

#include "scale/Scale.h"

namespace quenbar
{
namespace
{
// Fixed colours rather than the widget palette: a saved picture looks the
// same on every desktop, and the dark lines stay readable when printed.
const QColor BACKGROUND(0xff, 0xff, 0xff);
const QColor TEXT(0x20, 0x20, 0x20);
const QColor FRAME(0xb0, 0xb0, 0xb0);
const QColor GRID(0xdc, 0xdc, 0xdc);
const QColor ZERO_LINE(0x40, 0x40, 0x40);
const QColor DEVIATION(0x1f, 0x5f, 0xa8);
const QColor STEP_BAR(0xd0, 0x7a, 0x1e);
const QColor OUT_OF_RANGE(0xa8, 0xa8, 0xa8);
const QColor PREVIEW(0xc0, 0x1c, 0x28);

const QString NO_SCALE = QStringLiteral("No scale selected");
const QString DEVIATION_HEAD =
    QStringLiteral("Deviation from 12-tone equal temperament, A4 = 440 Hz (cents)");
const QString STEP_HEAD = QStringLiteral("Step from the key below (cents)");
const QString PREVIEW_TITLE = QStringLiteral(" (red: after the change)");

constexpr double EQUAL_STEP_CENTS = 100.0;

// A value axis: the range shown and the distance between its ticks.
struct SAxis
{
    double m_dLow = 0.0;
    double m_dHigh = 1.0;
    double m_dTick = 1.0;

    std::vector<double> Ticks() const
    {
        std::vector<double> vdTicks;
        const double dFirst = std::ceil(m_dLow / m_dTick) * m_dTick;
        // The bound guards against rounding that would never reach the end.
        for (int i = 0; i < 64; ++i)
        {
            const double dTick = dFirst + i * m_dTick;
            if (dTick > m_dHigh + m_dTick * 1e-9)
                break;
            vdTicks.push_back(std::abs(dTick) < m_dTick * 1e-9 ? 0.0 : dTick);
        }
        return vdTicks;
    }
};

// The axis for the finite values, always holding 0 and dAlso, at least
// dMinSpan wide, with a margin so that dots at the ends stay whole.
SAxis MakeAxis(const std::vector<double>& vdValues, double dAlso, double dMinSpan)
{
    double dLow = std::min(0.0, dAlso);
    double dHigh = std::max(0.0, dAlso);
    for (const double dValue : vdValues)
    {
        if (!std::isfinite(dValue))
            continue;
        dLow = std::min(dLow, dValue);
        dHigh = std::max(dHigh, dValue);
    }
    if (dHigh - dLow < dMinSpan)
    {
        const double dMiddle = (dLow + dHigh) / 2;
        dLow = std::min(dLow, dMiddle - dMinSpan / 2);
        dHigh = std::max(dHigh, dMiddle + dMinSpan / 2);
    }
    const double dMargin = (dHigh - dLow) * 0.06;
    SAxis Axis;
    Axis.m_dLow = dLow - dMargin;
    Axis.m_dHigh = dHigh + dMargin;
    Axis.m_dTick = CScalePlot::NiceTickStep(Axis.m_dHigh - Axis.m_dLow, 5);
    // Huge spans (a file may hold absurd frequencies) give no finite range.
    if (!std::isfinite(Axis.m_dHigh - Axis.m_dLow) || !std::isfinite(Axis.m_dTick))
        Axis = SAxis{-dMinSpan, dMinSpan, CScalePlot::NiceTickStep(2 * dMinSpan, 5)};
    return Axis;
}

QString TickText(double dValue)
{
    return QString::number(dValue, 'g', 6);
}

// One pane of the picture: a value axis over the 128 keys.
struct SPane
{
    QRectF m_Plot;
    SAxis m_Axis;

    double X(int nKey) const { return m_Plot.left() + (nKey + 0.5) * m_Plot.width() / NOTE_COUNT; }
    double Y(double dValue) const
    {
        return m_Plot.bottom() -
               (dValue - m_Axis.m_dLow) / (m_Axis.m_dHigh - m_Axis.m_dLow) * m_Plot.height();
    }
};

QPen Pen(const QColor& Color, double dWidth, Qt::PenStyle eStyle = Qt::SolidLine)
{
    QPen Result(Color, dWidth, eStyle);
    Result.setCapStyle(Qt::FlatCap);
    return Result;
}

// A line through the dots of a pane. On a raster device it is drawn as
// separate segments: Qt fills a wide polyline through its general rasterizer,
// whose time grows with the square of the line's length and height (tens of
// milliseconds, more than all the rest of the picture, for a line that
// zigzags over the whole pane as the deviation of most scales does), while it
// draws a single wide line directly. The segments lack only the joins between
// them, which lie under the dots: a dot is wider than the line. Other devices
// (SVG) get one polyline.
void DrawLineThroughDots(QPainter& Painter, const QPolygonF& Line)
{
    if (Painter.paintEngine() == nullptr || Painter.paintEngine()->type() != QPaintEngine::Raster)
    {
        Painter.drawPolyline(Line);
        return;
    }
    std::vector<QLineF> vSegments;
    vSegments.reserve(static_cast<std::size_t>(Line.size()));
    for (qsizetype i = 1; i < Line.size(); ++i)
        vSegments.emplace_back(Line[i - 1], Line[i]);
    Painter.drawLines(vSegments.data(), static_cast<int>(vSegments.size()));
}

// The deviation of every key that plays, with the current pen, as lines
// broken where a key plays nothing.
void DrawDeviationLine(QPainter& Painter, const SPane& Pane, const CNoteTable& Table)
{
    QPolygonF Line;
    for (const CNoteRow& Row : Table.Rows())
    {
        if (!std::isfinite(Row.m_dCents))
        {
            if (Line.size() > 1)
                DrawLineThroughDots(Painter, Line);
            Line.clear();
            continue;
        }
        Line.append(QPointF(Pane.X(Row.m_nKey), Pane.Y(Row.m_dCents)));
    }
    if (Line.size() > 1)
        DrawLineThroughDots(Painter, Line);
}

// Frame, value grid with its labels, the grid line at every C and the labels
// of the Cs underneath.
void DrawPaneFrame(QPainter& Painter, const SPane& Pane, const QString& strHead,
                   const QFontMetricsF& Metrics, double dLine)
{
    const double dLineHeight = Metrics.height();
    const double dGap = Metrics.horizontalAdvance(QLatin1Char('M')) * 0.4;
    Painter.setPen(TEXT);
    Painter.drawText(QRectF(Pane.m_Plot.left(), Pane.m_Plot.top() - dLineHeight * 1.2,
                            Pane.m_Plot.width(), dLineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, strHead);

    for (const double dTick : Pane.m_Axis.Ticks())
    {
        const double dY = Pane.Y(dTick);
        Painter.setPen(Pen(GRID, dLine));
        Painter.drawLine(QPointF(Pane.m_Plot.left(), dY), QPointF(Pane.m_Plot.right(), dY));
        Painter.setPen(TEXT);
        Painter.drawText(QRectF(0, dY - dLineHeight / 2, Pane.m_Plot.left() - dGap, dLineHeight),
                         Qt::AlignRight | Qt::AlignVCenter, TickText(dTick));
    }

    // Label every C where there is room, else every second or third one.
    const double dOctave = Pane.X(12) - Pane.X(0);
    const double dLabelWidth = Metrics.horizontalAdvance(QStringLiteral("C-1")) + dGap * 2;
    const int nStride = std::clamp(static_cast<int>(std::ceil(dLabelWidth / dOctave)), 1, 11);
    for (int nKey = 0; nKey < NOTE_COUNT; nKey += 12)
    {
        const double dX = Pane.X(nKey);
        Painter.setPen(Pen(GRID, dLine));
        Painter.drawLine(QPointF(dX, Pane.m_Plot.top()), QPointF(dX, Pane.m_Plot.bottom()));
        if ((nKey / 12) % nStride != 0)
            continue;
        Painter.setPen(TEXT);
        Painter.drawText(QRectF(dX - dOctave * nStride / 2, Pane.m_Plot.bottom() + dLine,
                                dOctave * nStride, dLineHeight),
                         Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(NoteName(nKey)));
    }

    Painter.setPen(Pen(FRAME, dLine));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(Pane.m_Plot);
}

// The zero line, then a line through the deviation of every key with a dot
// on each; keys outside the audible range get grey dots.
void DrawDeviation(QPainter& Painter, const SPane& Pane, const CNoteTable& Table, double dLine,
                   double dRadius)
{
    const double dZero = Pane.Y(0.0);
    Painter.setPen(Pen(ZERO_LINE, dLine * 1.2));
    Painter.drawLine(QPointF(Pane.m_Plot.left(), dZero), QPointF(Pane.m_Plot.right(), dZero));

    Painter.setPen(Pen(DEVIATION, dLine * 1.4));
    Painter.setBrush(Qt::NoBrush);
    DrawDeviationLine(Painter, Pane, Table);

    Painter.setPen(Qt::NoPen);
    for (const CNoteRow& Row : Table.Rows())
    {
        if (!std::isfinite(Row.m_dCents))
            continue;
        Painter.setBrush(Row.m_bAudible ? DEVIATION : OUT_OF_RANGE);
        Painter.drawEllipse(QPointF(Pane.X(Row.m_nKey), Pane.Y(Row.m_dCents)), dRadius, dRadius);
    }
}

// A bar from zero to the step of every key above the first, and a dashed
// line at the equal-tempered step of 100 cents.
void DrawSteps(QPainter& Painter, const SPane& Pane, const CNoteTable& Table, double dLine)
{
    const double dKeyWidth = Pane.m_Plot.width() / NOTE_COUNT;
    const double dBarWidth = std::max(dKeyWidth * 0.7, 1.0);
    const double dZero = Pane.Y(0.0);
    Painter.setPen(Qt::NoPen);
    for (const CNoteRow& Row : Table.Rows())
    {
        if (!std::isfinite(Row.m_dStep))
            continue;
        const double dTop = Pane.Y(Row.m_dStep);
        Painter.setBrush(Row.m_bAudible ? STEP_BAR : OUT_OF_RANGE);
        Painter.drawRect(
            QRectF(QPointF(Pane.X(Row.m_nKey) - dBarWidth / 2, std::min(dTop, dZero)),
                   QPointF(Pane.X(Row.m_nKey) + dBarWidth / 2, std::max(dTop, dZero))));
    }
    Painter.setPen(Pen(ZERO_LINE, dLine * 1.2));
    Painter.drawLine(QPointF(Pane.m_Plot.left(), dZero), QPointF(Pane.m_Plot.right(), dZero));
    if (EQUAL_STEP_CENTS < Pane.m_Axis.m_dHigh)
    {
        const double dEqual = Pane.Y(EQUAL_STEP_CENTS);
        Painter.setPen(Pen(ZERO_LINE, dLine, Qt::DashLine));
        Painter.drawLine(QPointF(Pane.m_Plot.left(), dEqual), QPointF(Pane.m_Plot.right(), dEqual));
    }
}

// The changed scale over the present one: its deviation as a line with
// dots, its steps as open bars.
void DrawPreview(QPainter& Painter, const SPane& Deviation, const SPane& Steps,
                 const CNoteTable& Preview, double dLine, double dRadius)
{
    Painter.save();
    Painter.setClipRect(Deviation.m_Plot.adjusted(-dRadius, -dRadius, dRadius, dRadius));
    Painter.setPen(Pen(PREVIEW, dLine * 1.4));
    Painter.setBrush(Qt::NoBrush);
    DrawDeviationLine(Painter, Deviation, Preview);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(PREVIEW);
    for (const CNoteRow& Row : Preview.Rows())
    {
        if (std::isfinite(Row.m_dCents))
            Painter.drawEllipse(QPointF(Deviation.X(Row.m_nKey), Deviation.Y(Row.m_dCents)),
                                dRadius * 0.8, dRadius * 0.8);
    }

    Painter.setClipRect(Steps.m_Plot);
    const double dBarWidth = std::max(Steps.m_Plot.width() / NOTE_COUNT * 0.7, 1.0);
    const double dZero = Steps.Y(0.0);
    Painter.setPen(Pen(PREVIEW, dLine));
    Painter.setBrush(Qt::NoBrush);
    for (const CNoteRow& Row : Preview.Rows())
    {
        if (!std::isfinite(Row.m_dStep))
            continue;
        const double dTop = Steps.Y(Row.m_dStep);
        Painter.drawRect(
            QRectF(QPointF(Steps.X(Row.m_nKey) - dBarWidth / 2, std::min(dTop, dZero)),
                   QPointF(Steps.X(Row.m_nKey) + dBarWidth / 2, std::max(dTop, dZero))));
    }
    Painter.restore();
}
// The axes of the deviation and step panes, spanning both the scale and the
// change shown over it.
void MakeAxes(const CNoteTable& Table, const CNoteTable& Preview, SPane& Deviation, SPane& Steps)
{
    std::vector<double> vdCents;
    std::vector<double> vdSteps;
    for (const CNoteTable* pTable : {&Table, &Preview})
    {
        for (const CNoteRow& Row : pTable->Rows())
        {
            vdCents.push_back(Row.m_dCents);
            vdSteps.push_back(Row.m_dStep);
        }
    }
    Deviation.m_Axis = MakeAxis(vdCents, 0.0, 20.0);
    Steps.m_Axis = MakeAxis(vdSteps, EQUAL_STEP_CENTS, 0.0);
}

// The width of the widest tick label of the panes, so that the plots line up.
double TickLabelWidth(const QFontMetricsF& Metrics, std::initializer_list<const SPane*> lstPanes)
{
    double dWidth = 0.0;
    for (const SPane* pPane : lstPanes)
    {
        for (const double dTick : pPane->m_Axis.Ticks())
            dWidth = std::max(dWidth, Metrics.horizontalAdvance(TickText(dTick)));
    }
    return dWidth;
}
} // namespace

CScalePlot::CScalePlot(QWidget* pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("scalePlot"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CScalePlot::SetTable(const CNoteTable& Table, const QString& strTitle)
{
    m_Table = Table;
    m_Preview = CNoteTable();
    m_strTitle = strTitle;
    update();
}

void CScalePlot::SetPreview(const CNoteTable& Preview)
{
    m_Preview = Preview;
    update();
}

void CScalePlot::ClearPreview()
{
    if (m_Preview.Rows().empty())
        return;
    m_Preview = CNoteTable();
    update();
}

double CScalePlot::NiceTickStep(double dSpan, int nMaxTicks)
{
    if (!(dSpan > 0.0) || !std::isfinite(dSpan) || nMaxTicks < 1)
        return 1.0;
    const double dRaw = dSpan / nMaxTicks;
    const double dPower = std::pow(10.0, std::floor(std::log10(dRaw)));
    for (const double dFactor : {1.0, 2.0, 5.0})
    {
        if (dFactor * dPower >= dRaw)
            return dFactor * dPower;
    }
    return 10.0 * dPower;
}

void CScalePlot::Paint(QPainter& Painter, const QRectF& Rect) const
{
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setRenderHint(QPainter::TextAntialiasing);
    Painter.fillRect(Rect, BACKGROUND);
    Painter.setFont(font());
    const QFontMetricsF Metrics(font(), Painter.device());
    const double dLineHeight = Metrics.height();
    const double dEm = Metrics.horizontalAdvance(QLatin1Char('M'));
    const double dLine = std::max(1.0, dLineHeight / 14.0);

    if (m_Table.Rows().empty())
    {
        Painter.setPen(TEXT);
        Painter.drawText(Rect, Qt::AlignCenter, NO_SCALE);
        Painter.restore();
        return;
    }

    SPane Deviation;
    SPane Steps;
    MakeAxes(m_Table, m_Preview, Deviation, Steps);
    const double dLabelWidth = TickLabelWidth(Metrics, {&Deviation, &Steps});

    // Title, then each pane: its heading, the plot, a line of C labels.
    const double dPad = dEm * 0.6;
    QFont TitleFont = font();
    TitleFont.setBold(true);
    Painter.setFont(TitleFont);
    Painter.setPen(TEXT);
    const QRectF TitleRect(Rect.left() + dPad, Rect.top() + dPad, Rect.width() - 2 * dPad,
                           dLineHeight);
    Painter.drawText(
        TitleRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(TitleFont, Painter.device())
            .elidedText(m_Preview.Rows().empty() ? m_strTitle : m_strTitle + PREVIEW_TITLE,
                        Qt::ElideRight, TitleRect.width()));
    Painter.setFont(font());

    const double dLeft = Rect.left() + dPad + dLabelWidth + dEm * 0.4;
    const double dRight = Rect.right() - dPad - dEm * 0.6;
    const double dFixed =
        dPad + dLineHeight * 1.3 + 2 * (dLineHeight * 1.2 + dLineHeight * 1.4) + dPad;
    const double dFree = std::max(Rect.height() - dFixed, 2.0 * dLineHeight);
    double dTop = TitleRect.bottom() + dLineHeight * 0.3 + dLineHeight * 1.2;
    Deviation.m_Plot = QRectF(QPointF(dLeft, dTop), QPointF(dRight, dTop + dFree * 0.6));
    dTop = Deviation.m_Plot.bottom() + dLineHeight * 1.4 + dLineHeight * 1.2;
    Steps.m_Plot = QRectF(QPointF(dLeft, dTop), QPointF(dRight, dTop + dFree * 0.4));

    DrawPaneFrame(Painter, Deviation, DEVIATION_HEAD, Metrics, dLine);
    DrawPaneFrame(Painter, Steps, STEP_HEAD, Metrics, dLine);

    const double dKeyWidth = Deviation.m_Plot.width() / NOTE_COUNT;
    const double dRadius = std::clamp(dKeyWidth * 0.42, dLine, dLineHeight * 0.2);
    Painter.save();
    Painter.setClipRect(Deviation.m_Plot.adjusted(-dRadius, -dRadius, dRadius, dRadius));
    DrawDeviation(Painter, Deviation, m_Table, dLine, dRadius);
    Painter.setClipRect(Steps.m_Plot);
    DrawSteps(Painter, Steps, m_Table, dLine);
    Painter.restore();
    if (!m_Preview.Rows().empty())
        DrawPreview(Painter, Deviation, Steps, m_Preview, dLine, dRadius);
    Painter.restore();
}

void CScalePlot::paintEvent(QPaintEvent* /*pEvent*/)
{
    QPainter Painter(this);
    Paint(Painter, rect());
}

QSize CScalePlot::sizeHint() const
{
    const QFontMetrics Metrics(font());
    return QSize(Metrics.horizontalAdvance(QLatin1Char('M')) * 48, Metrics.height() * 30);
}

QSize CScalePlot::minimumSizeHint() const
{
    const QFontMetrics Metrics(font());
    return QSize(Metrics.horizontalAdvance(QLatin1Char('M')) * 24, Metrics.height() * 16);
}

QSize CScalePlot::PictureSize() const
{
    const QSize Minimum = minimumSizeHint();
    if (width() < Minimum.width() || height() < Minimum.height())
        return sizeHint();
    return size();
}

bool CScalePlot::WritePicture(const QString& strPath, QString& strError) const
{
    if (strPath.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        return WriteSvg(strPath, strError);
    return WritePng(strPath, strError);
}

bool CScalePlot::WriteSvg(const QString& strPath, QString& strError) const
{
    // Written aside and renamed at the end: a failed save leaves an
    // existing file as it was.
    QSaveFile File(strPath);
    if (!File.open(QIODevice::WriteOnly))
    {
        strError = File.errorString();
        return false;
    }
    const QSize Size = PictureSize();
    QSvgGenerator Generator;
    Generator.setOutputDevice(&File);
    Generator.setSize(Size);
    Generator.setViewBox(QRect(QPoint(0, 0), Size));
    // Text keeps the size it has on the screen relative to the drawing.
    Generator.setResolution(logicalDpiY());
    Generator.setTitle(m_strTitle);
    Generator.setDescription(DEVIATION_HEAD + QStringLiteral("; ") + STEP_HEAD);
    {
        QPainter Painter;
        if (!Painter.begin(&Generator))
        {
            strError = QStringLiteral("The picture could not be drawn.");
            return false;
        }
        Paint(Painter, QRectF(QPointF(0, 0), Size));
    }
    if (!File.commit())
    {
        strError = File.errorString();
        return false;
    }
    return true;
}

bool CScalePlot::WritePng(const QString& strPath, QString& strError) const
{
    const QSize Size = PictureSize();
    // As sharp as the screen shows it: twice the pixels at 200 % scaling.
    const double dRatio = std::max(1.0, devicePixelRatioF());
    QImage Image(Size * dRatio, QImage::Format_ARGB32_Premultiplied);
    if (Image.isNull())
    {
        strError = QStringLiteral("The picture is too large.");
        return false;
    }
    Image.setDevicePixelRatio(dRatio);
    {
        QPainter Painter(&Image);
        Paint(Painter, QRectF(QPointF(0, 0), Size));
    }
    QSaveFile File(strPath);
    if (!File.open(QIODevice::WriteOnly))
    {
        strError = File.errorString();
        return false;
    }
    if (!Image.save(&File, "PNG"))
    {
        File.cancelWriting();
        strError = QStringLiteral("The picture could not be encoded.");
        return false;
    }
    if (!File.commit())
    {
        strError = File.errorString();
        return false;
    }
    return true;
}
} // namespace quenbar
