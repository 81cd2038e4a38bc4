/*
 * Shows an account's consumption documents in a modal grid and hands the chosen one back to the
 * caller. BuscaConsumObert packs the account and the F3 permission into an options object, runs
 * the window and reads the choice from that same object. Inside, Llegeix fills fConsums and the
 * grid together, so a grid row number is also an index into fConsums. F3 flips the filter and
 * reads again; accepting writes the current row into the options before closing.
 */
#include "KD.Operacions.Consums.Cerca.h"

#include "KD.Operacions.Consums.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QTableWidget>

namespace {

// A language text, or its Spanish default when the catalogue lacks it.
QString T(int id, const char* defecte)
{
    // A catalogue answer equal to the id itself also counts as missing: 38650 coming back as
    // "38650" gives the default.
    const QString t = DonaTextIdioma(id);
    return t.isEmpty() || t == QString::number(id) ? QString::fromUtf8(defecte) : t;
}

QString TextOberts() { return T(38650, "Buscar Consumos Abiertos"); }
QString TextTots() { return T(38651, "Buscar Todos los Consumos"); }

}  // namespace

TKDFAIC2F::TKDFAIC2F(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDFAIC2F"));
    setWindowTitle(TextOberts());
    // A blank or non-numeric account becomes 0, since toLongLong returns 0 when it fails.
    fCompte = Opcions.fBuscaValorOpcio(QStringLiteral("Cuenta")).toString().trimmed().toLongLong();
    const QString solo = Opcions.fBuscaValorOpcio(QStringLiteral("SoloAbiertos")).toString().trimmed().toUpper();
    // This opens up F3 and nothing more: the first list shows the open documents whatever
    // "SoloAbiertos" says.
    fPotCommutar = solo == u"S" || solo == u"TRUE" || solo == u"1";
    Reixa = new QTableWidget(0, 3, this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->setHorizontalHeaderLabels({T(38652, "Número"), T(38653, "Descripción"), QString()});
    Reixa->setColumnHidden(2, true);
    Reixa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Reixa->setSelectionBehavior(QAbstractItemView::SelectRows);
    Reixa->setSelectionMode(QAbstractItemView::SingleSelection);
    Reixa->verticalHeader()->hide();
    Reixa->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Purple, on the information background.
    Reixa->setStyleSheet(QStringLiteral("QTableWidget { color: rgb(128,0,128); background: %1; }")
                             .arg(QColorDeTColor(DonaColorFonsInfo()).name()));
    Reixa->setGeometry(24, 64, 420, 240);
    resize(470, 380);
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoF3, &QAbstractButton::clicked, this, [this] { BotoF3Click(); });
    connect(Reixa, &QTableWidget::cellDoubleClicked, this, [this] { BotoINTClick(); });
}

void TKDFAIC2F::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    if (Titol)
        Titol->hide();
    // The list must be read before the focus and the buttons are set, so that the first row is
    // already current when the user arrives.
    Llegeix();
    Reixa->setFocus();
    RefrescaBotonsSegonsPosicio();
}

void TKDFAIC2F::Llegeix()
{
    // Emptied first, so without a main thread the grid ends up with no rows instead of keeping the
    // earlier ones.
    fConsums.clear();
    if (ExisteixGLOB() && GLOB().ThreadPrincipal)
        fConsums = LlistaConsums(GLOB().ThreadPrincipal->ConnexioEmpresa(), fCompte, vNomesConsumsOberts);
    Reixa->setRowCount(int(fConsums.size()));
    for (int r = 0; r < fConsums.size(); ++r) {
        auto* n = new QTableWidgetItem(QString::number(fConsums[r].Numero));
        n->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Reixa->setItem(r, 0, n);
        Reixa->setItem(r, 1, new QTableWidgetItem(fConsums[r].Descripcio));
        Reixa->setItem(r, 2, new QTableWidgetItem(QString::number(fConsums[r].NumDoc)));
    }
    if (!fConsums.isEmpty())
        Reixa->setCurrentCell(0, 0);
}

void TKDFAIC2F::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    for (const tControlsAModificar amagat : {tBotoConfig, tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD, tBotoF2,
                                             tBotoF4, tBotoANT, tBotoSIG, tBotoINS, tBotoSUP, tBotoINI, tBotoFIN})
        m[amagat].pVisible = false;
    m[tBotoF3].pVisible = true;
    // F3 stays in view but greyed when the caller did not allow switching; BotoF3Click repeats the
    // test for calls that do not come from the button.
    m[tBotoF3].pEnabled = fPotCommutar;
    m[tBotoINT].pVisible = true;
    m[tBotoINT].pEnabled = true;
    m[tBotoINT].pTipusImatge = tBoto_INT_Aceptar;
    m[tBotoESC].pVisible = true;
    m[tBotoESC].pEnabled = true;
}

void TKDFAIC2F::BotoF3Click()
{
    if (!fPotCommutar)
        return;
    // The flag has to change before Llegeix, which passes it to the query; the title follows the
    // new value.
    vNomesConsumsOberts = !vNomesConsumsOberts;
    setWindowTitle(vNomesConsumsOberts ? TextOberts() : TextTots());
    Llegeix();
}

void TKDFAIC2F::BotoINTClick()
{
    const int r = Reixa->currentRow();
    const bool hiHa = r >= 0 && r < fConsums.size();
    // With no current row both options are written empty and the window still closes with mrOk, so
    // callers must test the document for blank as well as the result.
    Opcions.fPosaValorOpcio(QStringLiteral("Documento"), hiHa ? QString::number(fConsums[r].Numero) : QString());
    Opcions.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), hiHa ? fConsums[r].Descripcio : QString());
    done(mrOk);
}

void TKDFAIC2F::BotoESCClick()
{
    TZ72TRAREspecialF::BotoESCClick();
    done(mrCancel);
}

bool BuscaConsumObert(qint64 parCompte, bool parSoloAbiertos, QString& parDocument, QString& parDescripcio)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Cuenta"), QString::number(parCompte));
    o.fPosaValorOpcio(QStringLiteral("SoloAbiertos"), parSoloAbiertos ? QStringLiteral("S") : QStringLiteral("N"));
    if (MostraFinestraModalAmbOpcions<TKDFAIC2F>(OperacioConsums, o) != mrOk)
        return false;
    // The two output arguments are written on acceptance alone; after a cancel they keep what the
    // caller had in them.
    parDocument = o.fBuscaValorOpcio(QStringLiteral("Documento")).toString();
    parDescripcio = o.fBuscaValorOpcio(QStringLiteral("DescripcionDocumento")).toString();
    return true;
}
