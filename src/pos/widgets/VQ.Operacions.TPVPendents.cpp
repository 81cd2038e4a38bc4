/*
 * Lists the pending documents of KDTPV, for one waiter or for all, and gives the chosen one back
 * to the opener as NumCapRetorn. Carrega reads and classifies the rows, OmpleLlista copies them to
 * the grid in the same order, and Accepta uses the grid row as an index into fFiles, so the two
 * must always be filled together. The window can also free reserved tables, after which it reloads
 * the list.
 */
#include "VQ.Operacions.TPVPendents.h"

#include "KD.Defs.Funcions.h"
#include "VQ.Defs.Restaurant.h"
#include "VQ.Operacions.TPC.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.BDLock.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Util.Text.h"

#include <QLabel>
#include <QResizeEvent>
#include <QTimer>

namespace {

// An empty answer, or the id itself as digits, means the catalogue has no text, and the default is
// used.
QString Tx(int parId, const char* parDefecte)
{
    const QString t = DonaTextIdioma(parId);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}


// A two-line button's caption: the language text, or the default while the catalogue lacks it.
void PosaCaption(tZ72Boto2Lin* parBoto, int parId, const char* parDefecte)
{
    const QString t = Tx(parId, parDefecte);
    parBoto->SetCaption2Lin(t);
    parBoto->setText(t);
}

}  // namespace

// The waiter text and a zero sum are set before the query, so they are valid even if it cannot be
// opened. In that case the list is empty, just as when nothing is pending. The sum covers exactly
// the rows returned.
QList<tVQTPC_FilaPendent> tVQTPC_DocumentsPendents::Carrega(bool parMostrarUnCambrer, int parCambrerActiu,
                                                           QString& parNomCambrer, Money& parSuma)
{
    QList<tVQTPC_FilaPendent> r;
    parSuma = Money();
    dal::Connection& c = tVQTPC_B::Connexio();
    if (parMostrarUnCambrer) {
        QString nom;
        DonaNomVenedorTPV(parCambrerActiu, c, nom);
        // Shows the number and the name, as in "3-NAME", or only "3" when the waiter has no name.
        const QString cambrer = nom.trimmed().isEmpty() ? QString::number(parCambrerActiu)
                                                        : QString::number(parCambrerActiu) + QStringLiteral("-") + nom.trimmed();
        // The catalogue text marks the place with "%s", which QString::arg does not recognise,
        // hence the plain replacement.
        parNomCambrer = Tx(56263, "Camarero %s").replace(QStringLiteral("%s"), cambrer);
    } else {
        parNomCambrer = Tx(56262, "Todos los Camareros");
    }
    dal::Query q(c, QStringLiteral("SELECT KDTPV.V_NUM_CAP, V_MESA, V_NOMBRE, V_TOTAL, V_NUM_DOC, V_VEN_CAM, V_ESTADO,V_TIP_DOC,"
                                   "COALESCE(KDTPL.V_NUM_CAP,0) AS LINEA_NUM_CAP FROM KDTPV LEFT JOIN KDTPL ON "
                                   "(KDTPV.V_NUM_CAP = KDTPL.V_NUM_CAP) AND (KDTPL.V_LINEA=1) ORDER BY V_MESA, V_VEN_CAM, "
                                   "V_NUM_CAP"));
    if (!q.Open())
        return r;
    for (; !q.Eof(); q.Next()) {
        // Rows in state "C" are left out of both the list and the sum.
        if (q.Value(6).toString().trimmed() == QLatin1String("C"))
            continue;
        const int cambrer = q.Value(5).toInt();
        if (parMostrarUnCambrer && cambrer != parCambrerActiu)
            continue;
        tVQTPC_FilaPendent f;
        f.NumCap = q.Value(0).toInt();
        f.Taula = q.Value(1).toInt();
        f.Nom = q.Value(2).toString().trimmed();
        f.Total = VariantAMoneda(q.Value(3));
        const int numDoc = q.Value(4).toInt();
        const int linia = q.Value(8).toInt();
        f.Tipus = linia == 0 && numDoc == 0 ? u'R' : numDoc > 0 ? u'F' : u'O';
        f.Cambrer = cambrer;
        parSuma += f.Total;
        r.append(f);
    }
    return r;
}

// Returns how many deletions succeeded, and 0 when the reservations cannot be read. Tables locked
// by others are skipped, so some may remain reserved afterwards.
int tVQTPC_DocumentsPendents::AlliberaTaulesReservadesSenseBloqueig()
{
    dal::Connection& c = tVQTPC_B::Connexio();
    // The reservations are copied first and the query goes out of scope before the loop, so that
    // no cursor is open on the connection while rows of the same table are deleted.
    QList<std::pair<int, int>> reservades;
    {
        dal::Query q(c, QStringLiteral("SELECT V_NUM_CAP, V_MESA FROM KDTPV WHERE (V_ESTADO='R')"));
        if (!q.Open())
            return 0;
        for (; !q.Eof(); q.Next())
            reservades.append({q.Value(0).toInt(), q.Value(1).toInt()});
    }
    const QString usuari = ExisteixGLOB() && GLOB().ThreadPrincipal ? GLOB().ThreadPrincipal->LUsuari() : QString();
    int esborrades = 0;
    for (const auto& [numCap, taula] : reservades) {
        // A table another terminal is taking right now holds its lock: it stays.
        tZ72BDLock bloqueig;
        // The lock is per document, for example "cap=12", and a failed attempt skips just that
        // table. An unknown user is recorded as "?", so the lock has a non-empty owner.
        if (!bloqueig.Get_Lock(QStringLiteral("cap=%1").arg(numCap), tZ72BD_Empresa,
                               usuari.isEmpty() ? QStringLiteral("?") : usuari))
            continue;
        // The state is checked again in the DELETE, because between the reading and the lock
        // another terminal may have turned the reservation into a real document, which must not be
        // deleted.
        if (c.ExecSQL(QStringLiteral("DELETE FROM KDTPV WHERE (V_NUM_CAP=:n) AND (V_ESTADO='R')"), {{"n", numCap}})) {
            ++esborrades;
            // The floor plan is refreshed only for tables whose deletion succeeded, and after it,
            // so that it shows the new state.
            tVQTPC_B::RefrescaStatusTaulaAPlanell(taula);
        }
        bloqueig.Release_Lock();
    }
    return esborrades;
}

// The question starts on No, and any answer other than 6 leaves the tables as they are. True means
// that the release was run, not that every table was freed; the caller uses it to reload the list.
bool tVQTPC_DocumentsPendents::AlliveraTaulesReservades(QWidget* parPare)
{
    Q_UNUSED(parPare);
    QString t = DonaTextIdioma(56257);
    if (t.isEmpty() || t == QLatin1String("56257"))
        t = QStringLiteral("¿Liberar todas las mesas reservadas?");
    if (MostraMissatge(t, mtWarning, 3, 0, Tx(51000, "TPV"), bdNo) != 6)
        return false;
    AlliberaTaulesReservadesSenseBloqueig();
    return true;
}

// The label, the grid and the sum get no position here; resizeEvent places them.
TVQTPV6F::TVQTPV6F(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("VQTPV6F"));
    setWindowTitle(Tx(56250, "Documentos pendientes"));
    LCamarero = new QLabel(this);
    LCamarero->setObjectName(QStringLiteral("LCamarero"));
    ReixaPendents = new tZ72StringGrid(this);
    ReixaPendents->setObjectName(QStringLiteral("ReixaPendents"));
    ReixaPendents->SetOpcions(tZ72StringGridOpcions(toGrid_CursorLineaEntera | toGrid_MostraLiniesV |
                                                    toGrid_MostraLiniesH | toGrid_MostrarCursorQuanNoEnfocat));
    TSuma = new QLabel(this);
    TSuma->setObjectName(QStringLiteral("TSuma"));
    TSuma->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// The options are read first because the grid callback and OmpleLlista depend on the fields they
// fill. The callbacks are in place before the list is loaded.
void TVQTPV6F::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    resize(720, 480);
    Titol->setText(Tx(56255, " Lista de Documentos Pendientes de"));
    Titol->setStyleSheet(QStringLiteral("color: rgb(5,122,5);"));
    LCamarero->setStyleSheet(QStringLiteral("color: rgb(5,122,5);"));
    const QString cambrer = Opcions.fBuscaValorOpcio(QStringLiteral("VenedorCambrerActiu")).toString().trimmed();
    // With no active waiter there is nobody to restrict, so full rights apply. Otherwise the
    // option must be exactly "S" to see or free the tables of others.
    fTeDretsPerAltresCambrers =
        cambrer.isEmpty() ||
        Opcions.fBuscaValorOpcio(QStringLiteral("CambrerPotRectificarDocumentAltresCambrers")).toString() == QLatin1String("S");
    fCambrerActiu = cambrer;
    // With an active waiter the window starts with only their documents; without one it shows
    // everybody's.
    fMostrantUnCambrer = !cambrer.isEmpty();
    fEsQuelm = tVQTPC_Dades::EstatVolnikQuelm() == eQuelm;
    ReixaPendents->SetColCount(6);
    // Only the first three columns are shown. Columns 3 to 5 carry the type letter, the waiter and
    // the document number as hidden data.
    ReixaPendents->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int c, int r, tZ72GridPropietatsCelda& p) {
        const int ids[] = {fEsQuelm ? 56252 : 56251, 56253, 56254};
        const char* t[] = {fEsQuelm ? "Mesa" : "Cliente", "Nombre", "Total"};
        p.Enabled = true;
        p.Editable = false;
        p.Visible = c <= 2;
        if (c <= 2)
            p.TitolText = Tx(ids[c], t[c]);
        if (c == 0) {
            p.Tipus = tNumericPositiu;
            p.Longitud = 5;
            p.AmpladaPixelsForcada = 54;
        } else if (c == 1) {
            p.Longitud = 30;
            p.AmpladaPixelsForcada = 272;
        } else if (c == 2) {
            p.Tipus = tMoneda;
            p.Decimals = 2;
            p.Formatat = true;
            p.Longitud = 13;
            p.AmpladaPixelsForcada = 112;
        } else {
            p.AmpladaPixelsForcada = -1000;
        }
        // The grid may ask about rows outside the data; they are treated as having no type instead
        // of reading a cell that does not exist.
        const QString tipus = r >= 0 && r < ReixaPendents->RowCount() ? ReixaPendents->Cells(3, r) : QString();
        // The colours are written with blue in the high byte and red in the low one: in 0xFFEAD5
        // the red is D5, or 213. A blank type, as in the empty row of an empty list, takes the
        // last colour.
        p.ColorFons = tipus == QLatin1String("R")   ? 0xFFEAD5   // RGB 213,234,255
                      : tipus == QLatin1String("F") ? 0xD5D5FF   // RGB 255,213,213
                      : tipus == QLatin1String("O") ? p.ColorFonsCeldesInactives
                                                    : 0xFFDFFF;  // RGB 255,223,255
    };
    ReixaPendents->OnCellDblClick = [this](tZ72GridAbstracte*, int, int, Qt::MouseButton, Qt::KeyboardModifiers) {
        Accepta();
    };
    // Enter on the grid only moves to the accept button, so opening a document from the keyboard
    // takes a second Enter; a double click accepts at once.
    ReixaPendents->OnPolsatINTRO = [this](tZ72StringGrid*, bool& quedar) {
        quedar = true;
        BotoINT->setFocus();
    };
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { Accepta(); });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { ReixaPendents->setFocus(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoINT->setFocus(); });
    OmpleLlista();
    BotoINT->setFocus();
}

void TVQTPV6F::resizeEvent(QResizeEvent* e)
{
    TZ72TRAREspecialF::resizeEvent(e);
    // Everything is measured up from the two-line buttons. With the button at y 400, baix is 392,
    // the grid runs from 68 to 362 and the sum from 366 to 388. The grid keeps at least 60 pixels,
    // however small the window. Without the button, the bottom is taken 60 pixels above the
    // window's edge.
    const int baix = Boto2LinA ? Boto2LinA->y() - 8 : height() - 60;
    LCamarero->setGeometry(20, 44, width() - 40, 20);
    ReixaPendents->setGeometry(20, 68, width() - 40, std::max(60, baix - 68 - 30));
    TSuma->setGeometry(width() - 220, baix - 26, 200, 22);
}

// Used for the first load, after freeing tables and after changing the filter. With no active
// waiter the number passed is 0, which Carrega ignores because the filter is then off.
void TVQTPV6F::OmpleLlista()
{
    QString nom;
    Money suma;
    fFiles = tVQTPC_DocumentsPendents::Carrega(fMostrantUnCambrer, fCambrerActiu.toInt(), nom, suma);
    // The grid keeps one row even when there are no documents. That row is blanked next, since it
    // could still hold a document from the previous load.
    ReixaPendents->SetRowCount(std::max<int>(1, int(fFiles.size())));
    for (int c = 0; c < 6; ++c)
        ReixaPendents->SetCells(c, 0, QString());
    for (int r = 0; r < fFiles.size(); ++r) {
        const tVQTPC_FilaPendent& f = fFiles.at(r);
        // Table 0 means no table and is shown blank.
        ReixaPendents->SetCells(0, r, f.Taula ? QString::number(f.Taula) : QString());
        ReixaPendents->SetCells(1, r, f.Nom);
        ReixaPendents->SetCells(2, r, MonedaAText(f.Total));
        ReixaPendents->SetCells(3, r, QString(f.Tipus));
        ReixaPendents->SetCells(4, r, QString::number(f.Cambrer));
        ReixaPendents->SetCells(5, r, QString::number(f.NumCap));
    }
    LCamarero->setText(nom);
    TSuma->setText(Tx(56258, "SUMAS") + QStringLiteral("  ") + FormataImport(true, suma));
    // The cursor returns to the first row, because the old row number may now be another document
    // or lie past the end.
    ReixaPendents->SetRow(0);
    ReixaPendents->Invalidate();
    RefrescaBotonsSegonsPosicio();
}

// With an empty list the grid still has its blank row 0, so the index is checked against fFiles
// and not against the grid; accepting then closes as a cancel. The document number is stored
// before done so that the opener finds it.
void TVQTPV6F::Accepta()
{
    const int r = ReixaPendents->Row();
    if (fFiles.isEmpty() || r < 0 || r >= fFiles.size()) {
        reject();
        return;
    }
    Opcions.fPosaValorOpcio(QStringLiteral("NumCapRetorn"), fFiles.at(r).NumCap);
    done(1);
}

void TVQTPV6F::Boto2LinAClick()
{
    if (tVQTPC_DocumentsPendents::AlliveraTaulesReservades(this))
        OmpleLlista();
}

// Without an active waiter there is no single waiter to filter by, so the change is ignored.
void TVQTPV6F::Boto2LinBClick()
{
    if (fCambrerActiu.isEmpty())
        return;
    fMostrantUnCambrer = !fMostrantUnCambrer;
    OmpleLlista();
}

void TVQTPV6F::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    const int nivell = NivellAccesOperacio(50002);
    // Freeing reservations affects every waiter's tables, so it needs the restaurant state eQuelm,
    // more than read access to operation 50002 and rights over other waiters.
    m[tBoto2LinA].pVisible = fEsQuelm && nivell > AcLectura && fTeDretsPerAltresCambrers;
    PosaCaption(Boto2LinA, 56256, "Liberar reservadas");
    m[tBoto2LinB].pVisible = fEsQuelm && fTeDretsPerAltresCambrers;
    // The caption names what the click will show next, not what is listed now: while one waiter is
    // shown it offers all of them.
    if (fMostrantUnCambrer && !fCambrerActiu.isEmpty())
        PosaCaption(Boto2LinB, 56261, "Todos los camareros");
    else
        PosaCaption(Boto2LinB, 56260, "Sólo el camarero");
    m[tBoto2LinB].pEnabled = !fCambrerActiu.isEmpty();
    m[tBoto2LinC].pVisible = m[tBoto2LinD].pVisible = false;
    m[tBotoF2].pVisible = m[tBotoF3].pVisible = m[tBotoF4].pVisible = false;
    m[tBotoINS].pVisible = m[tBotoSUP].pVisible = false;
}
