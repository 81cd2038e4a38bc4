/*
 * Asks for a document number, plus a series or a last number depending on the document kind, and
 * deletes the documents of that range. The constructor turns the window options into a kind, a
 * sale or purchase side and a channel, and FormCreate uses them to pick one of three field
 * layouts. On confirmation BotoINTClick checks that the typed numbers exist and hands the range to
 * EsborraDocuments, which runs the deletion and shows the text from TextAturada if it stopped
 * early. The field for the last number also carries state: its visibility and its text, even while
 * hidden, decide the upper limit.
 */
#include "KD.Operacions.VECL9.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TipusDada.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// A language text, or its Spanish default when the catalogue lacks it.
QString T(int id, const char* defecte)
{
    // A missing text can come back empty or as the id itself, so for id 40053 both "" and "40053"
    // select the default.
    const QString t = DonaTextIdioma(id);
    return t.isEmpty() || t == QString::number(id) ? L(defecte) : t;
}

constexpr TColor kVerd = 358917;
constexpr TColor kVermell = 234;

}  // namespace

TKDVECL9::TKDVECL9(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDVECL9"));
    // Options that don't hold a number convert to 0, so the enumerator with value 0 applies.
    fTipusDocument = tTipusDocument(Opcions.fBuscaValorOpcio(QStringLiteral("TipusDocument")).toInt());
    fEstatCompraVenda = tEstatCompraVenda(Opcions.fBuscaValorOpcio(QStringLiteral("EstatCompraVenda")).toInt());
    // Needs both fields above already set; FormCreate compares this channel to choose the layout,
    // and each lookup and deletion uses it.
    fCanal = kdvecl::CanalEsborrat(fEstatCompraVenda, fTipusDocument);
    setWindowTitle(fEstatCompraVenda == eVenda ? T(39529, "Documentos") : T(39728, "Documentos de compra"));
    auto label = [this](const char* nom, int id, const char* defecte, int x, int y) {
        auto* l = new QLabel(T(id, defecte), this);
        l->setObjectName(QString::fromLatin1(nom));
        l->setGeometry(x, y, 130, 22);
        return l;
    };
    // One length drives both the input limit and the width: 1 gives a 30 pixel box for the series,
    // 6 gives 80 pixels for a number.
    auto edit = [this](const char* nom, int llarg, int x, int y, tZ72TipusDada tipus) {
        auto* e = new tZ72Edit(this);
        e->setObjectName(QString::fromLatin1(nom));
        e->SetTipus(tipus);
        e->SetMaxLength(llarg);
        e->Longitud = llarg;
        e->Majuscules = true;
        e->setGeometry(x, y, llarg == 1 ? 30 : 80, e->height());
        return e;
    };
    LSerie = label("LSerie", 40053, "Serie factura", 24, 64);
    SerieFac = edit("SerieFac", 1, 160, 62, tCaracter);
    LNum = label("LNum", 40054, "A partir del Nº", 24, 96);
    Numero = edit("Numero", 6, 160, 94, tNumeric);
    LNumAlbF = label("LNumAlbF", 40055, "Hasta el Nº", 24, 128);
    NumAlbF = edit("NumAlbF", 6, 160, 126, tNumeric);
    // Hidden unless FormCreate finds channel C2; BotoINTClick relies on this to know whether the
    // user could type a last number.
    LNumAlbF->hide();
    NumAlbF->hide();
    LSerie->setBuddy(SerieFac);
    LNum->setBuddy(Numero);
    LNumAlbF->setBuddy(NumAlbF);
    resize(520, 300);
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
}

// Invoices show series and first number, channel C2 shows first and last number, and the remaining
// kinds show the first number alone.
void TKDVECL9::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    const bool factura = fTipusDocument == eFactura;
    if (!factura) {
        LSerie->hide();
        SerieFac->hide();
        if (fCanal == u"C2") {
            // The first number moves up into the series row; the last one shows below it.
            LNum->move(LSerie->pos());
            Numero->move(SerieFac->pos());
            LNumAlbF->move(24, 96);
            NumAlbF->move(160, 94);
            LNumAlbF->show();
            NumAlbF->show();
        } else {
            // The field stays hidden but is still read on confirmation: 999999, the largest
            // six-digit number, makes the range open-ended.
            NumAlbF->setText(QStringLiteral("999999"));
        }
    }
    // The Spanish catalogue: "pedidos" is masculine like "presupuestos" and "albaranes".
    const int a = factura ? 40052
                  : (fTipusDocument == eComanda ||
                     (fTipusDocument == ePressupost && fEstatCompraVenda == eVenda) || fTipusDocument == eAlbara)
                      ? 40051
                      : 40052;
    // Invoices keep this starting value, as does any kind without a case of its own.
    int b = 40063;
    const char* defecteB = "facturas";
    switch (fTipusDocument) {
    case ePlantilla: b = 40059; defecteB = "plantillas"; break;
    case ePressupost:
        b = fEstatCompraVenda == eVenda ? 40060 : 40064;
        defecteB = fEstatCompraVenda == eVenda ? "presupuestos" : "presupuestos de proveedor";
        break;
    case eComanda: b = 40061; defecteB = "pedidos"; break;
    case eAlbara: b = 40062; defecteB = "albaranes"; break;
    default: break;
    }
    if (Titol) {
        Titol->setText(T(a, a == 40051 ? "Suprimir últimos " : "Suprimir últimas ") + T(b, defecteB));
        QPalette p = Titol->palette();
        p.setColor(QPalette::WindowText, QColorDeTColor(fEstatCompraVenda == eVenda ? kVerd : kVermell));
        Titol->setPalette(p);
        QFont font = Titol->font();
        font.setPixelSize(16);
        Titol->setFont(font);
        // Right-aligned across the whole width, so the frame's later moves never clip it.
        Titol->adjustSize();
        Titol->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Titol->setGeometry(8, Titol->y(), width() - 20, Titol->height());
    }
    if (factura) {
        SerieFac->setText(QStringLiteral("A"));
        SerieFac->setFocus();
    } else {
        Numero->setFocus();
    }
    RefrescaBotonsSegonsPosicio();
}

// Adjusts the buttons after the base class has set them, so the values given here win.
void TKDVECL9::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    for (const auto c : {tBotoF2, tBotoF4, tBotoINS, tBotoSUP, tBotoINI, tBotoFIN})
        m[c].pVisible = false;
    m[tBotoF1].pVisible = true;
    m[tBotoF3].pVisible = true;
    m[tBotoINT].pVisible = true;
    m[tBotoINT].pEnabled = true;
    m[tBotoINT].pTag = 5024;  // "Aceptar"
    m[tBotoINT].pTipusImatge = 41;
    m[tBotoESC].pEnabled = true;
}

// An empty result means there is nothing to report, and EsborraDocuments depends on that to stay
// silent. A blocked month is tested first, so it wins if both flags are set.
QString TKDVECL9::TextAturada(const kdvecl::tKDResultatEsborrat& r)
{
    if (r.MesBloquejat)
        return T(94400, "La supresión se ha detenido en el documento %s: es de un mes bloqueado. Los documentos "
                        "anteriores a él no se han suprimido.")
            .replace(QStringLiteral("%s"), r.DocumentAturat);
    if (r.Error)
        return T(94401, "La supresión se ha detenido en el documento %s, que sigue intacto como los anteriores a él:")
                   .replace(QStringLiteral("%s"), r.DocumentAturat) +
               QStringLiteral("\n") + r.TextError;
    return {};
}

kdvecl::tKDResultatEsborrat TKDVECL9::EsborraDocuments(const QString& parCanal, const QString& parSerie, int parPrimer,
                                                       int parDarrer)
{
    kdvecl::tKDResultatEsborrat r;
    // Without the main thread's data nothing is deleted and the result is an error, returned
    // before any message is shown.
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal) {
        r.Error = true;
        return r;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    kdvecl::tKDEsborraDocuments e(*GLOB().ThreadPrincipal);
    r = e.Executa(parCanal, parSerie, parPrimer, parDarrer);
    // Undoes the one override pushed above, and does so before the message box so that it appears
    // with the normal pointer.
    QApplication::restoreOverrideCursor();
    const QString text = TextAturada(r);
    if (!text.isEmpty())
        MostraMissatge(text, mtWarning, mbOK, 0, T(39529, "Documentos"), bdAceptar);
    return r;
}

void TKDVECL9::BotoINTClick()
{
    if (Numero->text().trimmed().isEmpty()) {
        QApplication::beep();
        Numero->setFocus();
        return;
    }
    // Kinds other than invoices hide the series field and leave it empty, so they go on with "A".
    const QString serie = SerieFac->text().trimmed().isEmpty() ? QStringLiteral("A") : SerieFac->text().trimmed();
    const int primer = Numero->text().trimmed().toInt();
    tZ72DadesDeThread* ctx = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    if (!ctx)
        return;
    const int missatge = kdvecl::MissatgeDocumentInexistent(fTipusDocument);
    const QString titol = windowTitle();
    auto existeix = [&](int numero) { return kdvecl::ExisteixDocumentEsborrar(*ctx, fCanal, serie, numero); };
    // A missing first document closes the window as cancelled, whereas a missing last one further
    // down keeps it open for correction.
    if (!existeix(primer)) {
        MostraMissatge(T(missatge, "No existe ese documento."), mtInformation, mbOK, 0, titol, bdAceptar);
        Numero->setFocus();
        done(mrCancel);
        return;
    }
    // -1 stands for no last number; invoices keep it, and so does channel C2 when the field is
    // left empty.
    int darrer = -1;
    // Qt also reports a field as not visible while its window isn't shown; the last number is then
    // read below without the existence check.
    if (NumAlbF->isVisible()) {
        darrer = NumAlbF->text().trimmed().isEmpty() ? -1 : NumAlbF->text().trimmed().toInt();
        if (darrer >= 0 && !existeix(darrer)) {
            MostraMissatge(T(missatge, "No existe ese documento."), mtInformation, mbOK, 0, titol, bdAceptar);
            NumAlbF->setFocus();
            return;
        }
    } else if (fTipusDocument != eFactura) {
        // The preset limit needn't be an existing document: a first number of 120 gives the range
        // 120 to 999999.
        darrer = NumAlbF->text().trimmed().toInt();
    }
    const kdvecl::tKDResultatEsborrat r = EsborraDocuments(fCanal, serie, primer, darrer);
    // Kinds other than invoices get a second pass over the same range in series "_", but only if
    // the first completed. Its result is dropped here because EsborraDocuments has already
    // reported any stop.
    if (fTipusDocument != eFactura && r.Complet())
        EsborraDocuments(fCanal, QStringLiteral("_"), primer, darrer);
    // The window also closes with OK after a deletion that stopped midway, so mrOk doesn't tell
    // the caller that the whole range is gone.
    done(mrOk);
}
