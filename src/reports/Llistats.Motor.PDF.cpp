// PDF page parts: a PDF file kept inside the document whose pages print in place, each on the printer,
// the preview or a page of the exported PDF of its own size, drawn through poppler's painter back end
// (vector output on the printer and in PDF exports).
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"

#include <QFile>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QSaveFile>
#include <QSizeF>

#include <poppler-qt6.h>

struct tLLPDF::Visor {
    std::unique_ptr<Poppler::Document> Document;
};

namespace {
std::unique_ptr<Poppler::Document> LlegeixPDF(const QByteArray& parDades) {
    if (parDades.isEmpty()) return nullptr;
    std::unique_ptr<Poppler::Document> d = Poppler::Document::loadFromData(parDades);
    if (!d || d->isLocked() || d->numPages() <= 0) return nullptr;
    d->setRenderBackend(Poppler::Document::QPainterBackend);
    d->setRenderHint(Poppler::Document::Antialiasing, true);
    d->setRenderHint(Poppler::Document::TextAntialiasing, true);
    return d;
}
}  // namespace

tLLPDF::tLLPDF(tLLComponent* AOwner) : tLLComponent(AOwner) {}
tLLPDF::~tLLPDF() = default;

tLLPDF::Visor* tLLPDF::DonaVisor() const {
    if (!fVisor || fContingutLlegit != Contenido) {
        fVisor = std::make_unique<Visor>();
        fVisor->Document = LlegeixPDF(Contenido);
        fContingutLlegit = Contenido;
    }
    return fVisor->Document ? fVisor.get() : nullptr;
}

bool tLLPDF::ImportarPDF(const QString& parFn) {
    QFile f(parFn);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray dades = f.readAll();
    // The held PDF is replaced only by a file that reads as one.
    if (!LlegeixPDF(dades)) return false;
    Contenido = dades;
    return true;
}

bool tLLPDF::ExportarPDF(const QString& parFn) const {
    if (Contenido.isEmpty()) return false;
    QSaveFile f(parFn);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(Contenido) != Contenido.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

int tLLPDF::NumPagines() const {
    const Visor* v = DonaVisor();
    return v ? v->Document->numPages() : 0;
}

QSizeF tLLPDF::MidaPaginaCm(int parPagina) const {
    const Visor* v = DonaVisor();
    if (v == nullptr || parPagina < 0 || parPagina >= v->Document->numPages()) return {};
    const std::unique_ptr<Poppler::Page> p = v->Document->page(parPagina);
    if (!p) return {};
    const QSizeF punts = p->pageSizeF();  // as the page shows, its rotation applied
    return {punts.width() * 2.54 / 72.0, punts.height() * 2.54 / 72.0};
}

bool tLLPDF::PintaPagina(QPainter& parPainter, int parPagina, double parPuntsPerPolzada) const {
    const Visor* v = DonaVisor();
    if (v == nullptr || parPagina < 0 || parPagina >= v->Document->numPages()) return false;
    const std::unique_ptr<Poppler::Page> p = v->Document->page(parPagina);
    if (!p) return false;
    parPainter.save();
    const bool r = p->renderToPainter(&parPainter, parPuntsPerPolzada, parPuntsPerPolzada);
    parPainter.restore();
    return r;
}

bool tLLPDF::InicialitzaImprimirPDF(dal::Connection*, const tZ72Opcions& parOpcions, QIODevice*, tLLExportPDF* parExportPDF,
                                    tLLImpressora* parImpressora, tLLTipusDestiImpressio parTipusDestiImpressio) {
    bool imprimeix = true;
    const QString condicio = FormulaCondicionImpresion.trimmed();
    // An SQL condition is not evaluated here: the part prints.
    if (!condicio.isEmpty() && !condicio.toUpper().startsWith(QLatin1String("SELECT "))) {
        tLLAvaluador avaluador;
        const QString adaptada = avaluador.AdaptaExpressioSegonsOpcions(FormulaCondicionImpresion, parOpcions);
        if (adaptada.trimmed().isEmpty()) {
            imprimeix = false;
        } else {
            int n = -1;
            try {
                n = avaluador.Compila(adaptada);
            } catch (...) {
                n = -1;  // a condition that does not compile lets the part print
            }
            if (n >= 0) {
                avaluador.Avalua(n);
                imprimeix = avaluador.Resultat(n).toBool();
            }
        }
    }
    if (!imprimeix) return false;
    if (Previ && !Previ(*this)) return false;
    Opcions = parOpcions;
    TipusDestiImpressio = parTipusDestiImpressio;
    Impressora = parImpressora;
    ExportPDF = parExportPDF;
    EstatProcesImpressio = tLLepi_Pendent;
    return true;
}

bool tLLPDF::ImprimirPlanaPDF(int parNumPlana, QPainter* parCanvasPreview) {
    const int p = parNumPlana - OffsetNumPlanaDocument;
    const int pagines = NumPagines();
    if (p < 0 || p >= pagines) {
        EstatProcesImpressio = tLLepi_Finalitzat;
        return false;
    }
    switch (TipusDestiImpressio) {
    case tLLTDIImpressora: {
        if (Impressora == nullptr) return false;
        const int f = std::max(1, DonaSeguentPlanaDinsRang(0, Opcions));
        if (parNumPlana > f) Impressora->NovaFulla();
        if (parNumPlana >= f) {
            QPainter* c = Impressora->Canvas();
            const double ppp = c->device()->logicalDpiX();
            const tLLPapel::Dispositiu& d = Impressora->Dispositiu();
            c->save();
            // The page's origin is the paper's edge, not the printable area's.
            c->translate(-d.OffsetXTwips * ppp / 1440.0, -d.OffsetYTwips * ppp / 1440.0);
            PintaPagina(*c, p, ppp);
            c->restore();
        }
        break;
    }
    case tLLTDIPreview:
    case tLLTDIPreview1SolaFulla:
        // The preview keeps its pages in a metafile of its own, which does not take what the library
        // draws on a painter: the page goes in as a picture at one and a half times the screen's detail.
        if (parCanvasPreview != nullptr) {
            const Visor* v = DonaVisor();
            const std::unique_ptr<Poppler::Page> pagina = v != nullptr ? v->Document->page(p) : nullptr;
            const double ppp = parCanvasPreview->device()->logicalDpiX();
            const QImage imatge = pagina ? pagina->renderToImage(ppp * 1.5, ppp * 1.5) : QImage();
            if (!imatge.isNull())
                parCanvasPreview->drawImage(QRectF(0, 0, imatge.width() / 1.5, imatge.height() / 1.5), imatge);
        }
        break;
    case tLLTDIExportPDF: {
        if (ExportPDF == nullptr) return false;
        if (parNumPlana < std::max(1, DonaSeguentPlanaDinsRang(0, Opcions))) break;
        // Each page keeps its own size and orientation.
        const QSizeF mida = MidaPaginaCm(p);
        QPainter* c = ExportPDF->IniciaPlana(mida.width(), mida.height());
        PintaPagina(*c, p, 96.0);
        ExportPDF->AcabaPlana();
        break;
    }
    default:
        // Spreadsheets, text and serialised pages get nothing of a PDF.
        EstatProcesImpressio = tLLepi_Finalitzat;
        return false;
    }
    fNumPlanaActual = parNumPlana;
    EstatProcesImpressio = p >= pagines - 1 ? tLLepi_Finalitzat : tLLepi_Processant;
    return EstatProcesImpressio != tLLepi_Finalitzat;
}
