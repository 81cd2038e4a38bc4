#include "Z72.Defs.ImpressioText.h"

#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Defs.CuaImpressio.h"
#include "Z72.Defs.Impressores.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

Q_GUI_EXPORT int qt_defaultDpiX();
Q_GUI_EXPORT int qt_defaultDpiY();

namespace {

// The report's margins around the text, in centimetres.
constexpr double MargeCm = 1.0;

// What the document keeps of the text: its own copy laid out in pages, and the working table of page
// numbers its report reads.
struct tPaginesText : tLLVariables {
    std::unique_ptr<QTextDocument> Text;
    int Pagines = 0;
    QSizeF MidaPagina;  // a page in the layout's units
    std::unique_ptr<LocalConnection> Local;

    // The working table TEMPORAL with one record per page, on a connection of this thread.
    bool OmpleTaula()
    {
        tZ72DefTaula def;
        def.Nom = QStringLiteral("TEMPORAL");
        def.DefCamps.Add(QStringLiteral("PAGINA"), tCaracter, tcNormal, 6, 0, d_Total);
        Local.reset();
        MemoryTable* taula = CreaTaulaTemporal(Local, def, false);
        if (taula == nullptr)
            return false;
        for (int i = 1; i <= Pagines; ++i) {
            taula->Append();
            taula->SetValue(QStringLiteral("PAGINA"), QString::number(i).rightJustified(6, u'0'));
            if (!taula->Post())
                return false;
        }
        return true;
    }
};

// Draws the page of the current record over the space left on the sheet, keeping its proportions.
void DibuixaPagina(const tPaginesText& parText, tLLInforme& parInforme, QPainter* parCanvas, const tLLTamanyPlana& parZona)
{
    if (parCanvas == nullptr || parInforme.Avaluador == nullptr || parInforme.Avaluador->TaulaPIPE() == nullptr)
        return;
    const int pagina = parInforme.Avaluador->TaulaPIPE()->Value(QStringLiteral("PAGINA")).toString().trimmed().toInt();
    if (pagina < 1 || pagina > parText.Pagines || parText.MidaPagina.isEmpty() || !parText.Text)
        return;
    const double pppX = parCanvas->device()->logicalDpiX() / 2.54, pppY = parCanvas->device()->logicalDpiY() / 2.54;
    const QRectF r(parZona.LeftCm * pppX, parZona.TopCm * pppY, parZona.WidthCm * pppX, parZona.HeightCm * pppY);
    const double escala = std::min(r.width() / parText.MidaPagina.width(), r.height() / parText.MidaPagina.height());
    parCanvas->save();
    parCanvas->translate(r.topLeft());
    // The layout's units scaled to the sheet, as a paginated text prints.
    parCanvas->scale(escala, escala);
    const double alt = parText.MidaPagina.height();
    parCanvas->translate(0, -(pagina - 1) * alt);
    parText.Text->drawContents(parCanvas, QRectF(QPointF(0, (pagina - 1) * alt), parText.MidaPagina));
    parCanvas->restore();
}

}  // namespace

std::unique_ptr<tLLDocument> DocumentDeText(const QTextDocument& parText, const QString& parDescripcio, QSizeF parMidaPlanaCm)
{
    if (parMidaPlanaCm.width() <= 2 * MargeCm + 1 || parMidaPlanaCm.height() <= 2 * MargeCm + 1)
        parMidaPlanaCm = QSizeF(19.0, 27.7);
    auto text = std::make_unique<tPaginesText>();
    // The text laid out in pages of the printable area, in the units of the screen it was laid out for.
    const double pppX = qt_defaultDpiX() / 2.54, pppY = qt_defaultDpiY() / 2.54;
    text->MidaPagina = QSizeF((parMidaPlanaCm.width() - 2 * MargeCm) * pppX, (parMidaPlanaCm.height() - 2 * MargeCm) * pppY);
    text->Text.reset(parText.clone());
    text->Text->setPageSize(text->MidaPagina);
    text->Pagines = std::max(1, text->Text->pageCount());

    auto doc = std::make_unique<tLLDocument>();
    doc->Opcions.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), parDescripcio);
    auto* inf = doc->Crea<tLLInforme>();
    inf->SQL = QStringLiteral("SELECT PAGINA FROM TEMPORAL ORDER BY PAGINA");
    inf->Papel.MargenIzquierdoCm = inf->Papel.MargenSuperiorCm = MargeCm;
    inf->Papel.MargenDerechoCm = inf->Papel.MargenInferiorCm = MargeCm;
    tLLBanda* det = inf->Bandas->fGetBanda(0);
    det->HeightCm = 1;
    det->SaltarPagDespuesImprimir = true;
    const tPaginesText* dades = text.get();
    det->OnImprimirEspecial = [dades](tLLInforme& i, QPainter* c, const tLLTamanyPlana& z) { DibuixaPagina(*dades, i, c, z); };
    // The report reads the working table, made where the report runs (a connection serves one thread).
    tPaginesText* propi = text.get();
    doc->Previ = [propi](tLLComponent& c) {
        auto* informe = dynamic_cast<tLLInforme*>(&c);
        if (informe == nullptr)
            return true;
        if (!propi->OmpleTaula())
            return false;
        informe->ConnexioSQL = &propi->Local->Connection();
        return true;
    };
    doc->Variables = std::move(text);
    return doc;
}

bool ImprimeixTextACua(const QTextDocument& parText, const QString& parDescripcio, tZ72Printer& parImpressora)
{
    tZ72DadesDeThread* thread = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    if (CuaImpressio() == nullptr || thread == nullptr || !thread->ConnexioEmpresa().Connected())
        return false;
    const tLLPapel::Dispositiu& d = parImpressora.Dispositiu();
    const QSizeF mida(d.AmpleImprimibleTwips * 2.54 / 1440.0, d.AltImprimibleTwips * 2.54 / 1440.0);
    std::unique_ptr<tLLDocument> doc = DocumentDeText(parText, parDescripcio, mida);
    if (!doc)
        return false;
    doc->ThreadZ72Ptr = thread;
    // The pages are drawings of this thread's text and the report reads a working table of this thread:
    // the job prints here, behind the progress window, as the queue does for such documents.
    doc->Opcions.fPosaValorOpcio(QStringLiteral("{No_Threaded}"), QStringLiteral("S"));
    CuaImpressio()->Imprimeix(doc.release(), parImpressora);
    return true;
}
