#pragma once
// The lattice of a just scale as a picture: each degree placed by its
// exponents of 3 (to the right), 5 (upwards) and 7 (slanting up to the
// right), degrees one 3/2, 5/4 or 7/4 apart joined by a line of that step's
// colour, a key to the colours and the primes the scale uses. Degrees at one
// place (1/1 and 2/1 of a tritave scale) share a box; a degree with a prime
// above 7 has a dashed box beside the place its 3, 5 and 7 give it.

#include <QString>
#include <QWidget>

#include "analysis/CScaleLattice.h"

namespace quenbar
{
class CLatticeView : public QWidget
{
    Q_OBJECT

public:
    explicit CLatticeView(QWidget* pParent = nullptr);
    CLatticeView(const CLatticeView&) = delete;
    CLatticeView& operator=(const CLatticeView&) = delete;

    /// Draws the lattice; one without points shows its note, or
    /// strNoScale when it has none either.
    void SetLattice(const CScaleLattice& Lattice, const QString& strNoScale = QString());
    const CScaleLattice& Lattice() const { return m_Lattice; }
    /// The line under the picture's key: "Primes 3 and 5", "No primes but 2".
    QString PrimesText() const;
    /// The text shown instead of a picture, "" while a lattice is drawn.
    QString NoteText() const;
    /// Where the box of degree nDegree stands in the widget as now sized;
    /// an empty rectangle for a degree not drawn.
    QRectF DegreeBox(int nDegree) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    class CLayout;
    CLayout MakeLayout() const;

    CScaleLattice m_Lattice;
    QString m_strNoScale;
};
} // namespace quenbar
