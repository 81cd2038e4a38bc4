// Pages of a rich text: the body laid out in the space between the header and the footer of its
// own page, painted one page at a time on any painter (printer, PDF, preview picture).
#include "Z72.EditorRTF.Document.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// Puts the page number into the page fields of a header or footer.
void PosaNumeroPagina(QTextDocument* parDoc, int parPagina)
{
    QList<std::pair<int, int>> llocs;
    for (QTextBlock b = parDoc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().intProperty(PropCampTipus) == tcNumPagina)
                llocs.prepend({it.fragment().position(), it.fragment().length()});
    // The list runs from the last field to the first, because a number of another length shifts
    // everything after it: with fields at 5 and 20, replacing the one at 20 first leaves position
    // 5 valid.
    for (const auto& [pos, len] : llocs) {
        QTextCursor c(parDoc);
        c.setPosition(pos);
        // With a selection, charFormat() gives the format of the character before the cursor's
        // end, so taking one character reads the field's own format and not that of the text
        // before it.
        c.setPosition(pos + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat f = c.charFormat();
        c.setPosition(pos);
        c.setPosition(pos + len, QTextCursor::KeepAnchor);
        c.insertText(QString::number(parPagina), f);
    }
}

// Measured on a clone, so the document's own text width stays as it was. A null header or footer
// takes no height.
double AlcadaBloc(const QTextDocument* parDoc, double parAmple)
{
    if (!parDoc)
        return 0;
    std::unique_ptr<QTextDocument> c(parDoc->clone());
    c->setTextWidth(parAmple);
    return c->size().height();
}

}  // namespace

// Doc is only a reference and must outlive the pagination. The body is a clone made once, while
// headers and footers are asked of Doc again at each painting.
struct tZ72PaginacioRTF::Privat {
    const tZ72DocumentRTF& Doc;
    std::unique_ptr<QTextDocument> Cos;
    double Ample = 0, Alt = 0;        // body, in document units
    double Esquerra = 0, Dalt = 0;    // body's top-left corner
    double DaltCapcalera = 0, DaltPeu = 0;
    explicit Privat(const tZ72DocumentRTF& d) : Doc(d) {}
};

tZ72PaginacioRTF::tZ72PaginacioRTF(const tZ72DocumentRTF& parDocument) : d(std::make_unique<Privat>(parDocument))
{
    const tZ72PaginaRTF& p = parDocument.Pagina;
    const auto u = &tZ72DocumentRTF::TwipsAUnitats;
    d->Ample = qMax(u(720), u(p.Amplada - p.MargeEsquerre - p.MargeDret));
    d->Esquerra = u(p.MargeEsquerre);
    // The taller of the headers for pages 1 and 2 is reserved on every page, and the footers
    // likewise. One body height for all pages is what lets Pinta find a page by multiplication.
    const double capcalera = qMax(AlcadaBloc(parDocument.CapcaleraDePagina(1), d->Ample),
                                  AlcadaBloc(parDocument.CapcaleraDePagina(2), d->Ample));
    const double peu = qMax(AlcadaBloc(parDocument.PeuDePagina(1), d->Ample),
                            AlcadaBloc(parDocument.PeuDePagina(2), d->Ample));
    d->DaltCapcalera = u(p.MargeSuperior);
    d->Dalt = u(p.MargeSuperior) + capcalera;
    d->DaltPeu = u(p.Alcada - p.MargeInferior) - peu;
    // At 15 twips a unit, a height of 15000 with margins of 1500, a header of 40 units and a
    // footer of 20 puts the body from 140 to 880, so 740 high. The minimum of 720 twips keeps the
    // page height positive when the margins leave no room.
    d->Alt = qMax(u(720), d->DaltPeu - d->Dalt);
    d->Cos.reset(parDocument.Cos()->clone());
    d->Cos->setDocumentMargin(0);
    d->Cos->setPageSize(QSizeF(d->Ample, d->Alt));
}

tZ72PaginacioRTF::~tZ72PaginacioRTF() = default;

int tZ72PaginacioRTF::Pagines() const
{
    return qMax(1, d->Cos->pageCount());
}

void tZ72PaginacioRTF::Pinta(QPainter& parPainter, int parPagina, double parUnitatsPerTwip) const
{
    parPainter.save();
    // A document unit is 15 twips: at 300 dots per inch the caller passes 300 / 1440, and the
    // scale becomes 3.125.
    const double escala = parUnitatsPerTwip * 15.0;
    parPainter.scale(escala, escala);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    const auto bloc = [&](const QTextDocument* parOrigen, double parDalt) {
        if (!parOrigen)
            return;
        std::unique_ptr<QTextDocument> c(parOrigen->clone());
        c->setDocumentMargin(0);
        // The number goes in before the layout is measured, since its length can change the height
        // used for the clip.
        PosaNumeroPagina(c.get(), parPagina);
        c->setTextWidth(d->Ample);
        parPainter.save();
        parPainter.translate(d->Esquerra, parDalt);
        QAbstractTextDocumentLayout::PaintContext cb = ctx;
        cb.clip = QRectF(0, 0, d->Ample, c->size().height());
        c->documentLayout()->draw(&parPainter, cb);
        PintaVoresParagrafsRTF(parPainter, c.get(), cb.clip);
        parPainter.restore();
    };
    // Header and footer are painted before the body's clip is set, which would cut them away.
    bloc(d->Doc.CapcaleraDePagina(parPagina), d->DaltCapcalera);
    bloc(d->Doc.PeuDePagina(parPagina), d->DaltPeu);
    // The body is one tall strip of pages. With a height of 740, page 3 shows the strip from 1480
    // to 2220, moved up so that 1480 falls on the body's top.
    parPainter.translate(d->Esquerra, d->Dalt - (parPagina - 1) * d->Alt);
    ctx.clip = QRectF(0, (parPagina - 1) * d->Alt, d->Ample, d->Alt);
    parPainter.setClipRect(ctx.clip);
    d->Cos->documentLayout()->draw(&parPainter, ctx);
    PintaVoresParagrafsRTF(parPainter, d->Cos.get(), ctx.clip);
    parPainter.restore();
}

QImage tZ72PaginacioRTF::Imatge(int parPagina, int parPuntsPerPolzada) const
{
    const tZ72PaginaRTF& p = d->Doc.Pagina;
    const double k = parPuntsPerPolzada / 1440.0;
    QImage img(qMax(1, qRound(p.Amplada * k)), qMax(1, qRound(p.Alcada * k)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter pintor(&img);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    Pinta(pintor, parPagina, k);
    return img;
}

bool EscriuPDFRTF(const tZ72DocumentRTF& parDocument, QIODevice* parDesti, const QString& parTitol)
{
    if (!parDesti)
        return false;
    const tZ72PaginaRTF& p = parDocument.Pagina;
    QPdfWriter pdf(parDesti);
    pdf.setTitle(parTitol);
    pdf.setCreator(QStringLiteral("QUORVA"));
    // Twips over 20 are points. The size is given short side first and the orientation turns it,
    // so 16838 by 11906 becomes 595.3 by 841.9, landscape.
    const double curt = qMin(p.Amplada, p.Alcada) / 20.0, llarg = qMax(p.Amplada, p.Alcada) / 20.0;
    const bool apaisada = p.Amplada > p.Alcada;
    QPageLayout l(QPageSize(QSizeF(curt, llarg), QPageSize::Point), apaisada ? QPageLayout::Landscape : QPageLayout::Portrait,
                  QMarginsF(0, 0, 0, 0));
    // Pinta adds the margins itself, so the painter's origin must be the corner of the sheet.
    l.setMode(QPageLayout::FullPageMode);
    if (!pdf.setPageLayout(l))
        return false;
    QPainter pintor;
    if (!pintor.begin(&pdf))
        return false;
    tZ72PaginacioRTF pagines(parDocument);
    const double k = pdf.resolution() / 1440.0;
    for (int i = 1; i <= pagines.Pagines(); ++i) {
        // The writer already starts on its first page, so a new one is asked for only from the
        // second on.
        if (i > 1)
            pdf.newPage();
        pagines.Pinta(pintor, i, k);
    }
    return pintor.end();
}
