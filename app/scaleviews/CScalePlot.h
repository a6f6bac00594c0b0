#pragma once
// The picture of a scale: for every key, how far it lies from 12-tone equal
// temperament in cents (a line with a dot per key, the zero line, a grid line
// at every C), and below it the step from the key below as bars. It scales
// with its widget, takes its sizes from the font, and draws the same picture
// into a PNG or SVG file.

#include <QString>
#include <QWidget>

#include "scale/Scale.h"

class QPainter;

namespace quenbar
{
class CScalePlot : public QWidget
{
    Q_OBJECT

public:
    explicit CScalePlot(QWidget* pParent = nullptr);

    /// Shows a scale; an empty table shows "No scale selected".
    void SetTable(const CNoteTable& Table, const QString& strTitle);
    const CNoteTable& Table() const { return m_Table; }
    /// Draws a changed version of the scale over it, in another colour, until
    /// the preview is cleared or another scale is shown.
    void SetPreview(const CNoteTable& Preview);
    void ClearPreview();
    /// The preview drawn; no rows when there is none.
    const CNoteTable& Preview() const { return m_Preview; }

    /// Draws the whole picture into Rect, with the widget's font.
    void Paint(QPainter& Painter, const QRectF& Rect) const;
    /// Writes the picture as SVG when the path ends in ".svg", else as PNG,
    /// at the widget's size (its preferred size while it is smaller);
    /// false with the reason in strError.
    bool WritePicture(const QString& strPath, QString& strError) const;

    /// The distance between ticks for a span of values, 1, 2 or 5 times a
    /// power of ten, so that at most nMaxTicks + 1 ticks cover it.
    static double NiceTickStep(double dSpan, int nMaxTicks);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    /// The size a written picture gets.
    QSize PictureSize() const;
    bool WriteSvg(const QString& strPath, QString& strError) const;
    bool WritePng(const QString& strPath, QString& strError) const;

    CNoteTable m_Table;
    CNoteTable m_Preview;
    QString m_strTitle;
};
} // namespace quenbar
