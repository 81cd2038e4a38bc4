/*
 * Lists the logged-in user's spooled mails in a read-only grid and ties the spool processor to the
 * main window. OmpleReixa rebuilds the grid from the SPOOLER table when the window is created,
 * when the processor signals CuaCanviada and after a press of the send button; rows are not
 * patched one by one. InstallaCuaCorreu finds or creates the processor and lets its
 * IconaEnviantCanviada signal create and delete the status-bar indicator, whose click opens this
 * window. Sending goes through ComprovaCorreuPendent, which offers the check to a hook first and
 * falls back on the processor.
 */
#include "Z72.Correu.FinestraCua.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.ProcessadorSpooler.h"
#include "Z72.Correu.Spooler.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>

namespace {

tZ72FinestraCuaCorreu* FinestraCua = nullptr;

// Turns the stored state into a text id and then into the user's language; the Spanish words serve
// when the language has no text. Id 0 gives a blank cell, and an id outside the table gets an
// empty reserve, because QHash::value returns a default string for a missing key.
QString TextEstat(const QString& parEstat)
{
    static const QHash<int, QString> reserva{{1360, QStringLiteral("Enviando")},   {1361, QStringLiteral("Pendiente")},
                                             {1362, QStringLiteral("Enviado")},    {1363, QStringLiteral("Anulado")},
                                             {1364, QStringLiteral("Terminado (N)")}, {1365, QStringLiteral("Terminado (M)")},
                                             {1366, QStringLiteral("No enviado")}};
    const int id = TextIdEstatSpooler(parEstat);
    return id == 0 ? QString() : TextIdiomaOReserva(id, reserva.value(id));
}

// "yyyymmddhhmmss" as the user reads it.
QString TextDiaHora(const QString& parClau)
{
    // A key ending in 143007 shows the time 14:30:07. An empty or malformed key gives an invalid
    // QDateTime and so a blank cell.
    const QDateTime d = QDateTime::fromString(parClau, QStringLiteral("yyyyMMddHHmmss"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

// The envelope picture of the indicator.
QIcon IconaCorreu()
{
    QPixmap p(22, 22);
    // A new QPixmap has undefined pixels, so it is cleared before painting. The two lines that
    // follow the rectangle meet at (11,12) to form the flap, and the green dot is drawn last to
    // lie on top.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(QColor(255, 250, 220));
    g.drawRect(2, 5, 18, 12);
    g.drawLine(2, 5, 11, 12);
    g.drawLine(20, 5, 11, 12);
    g.setBrush(QColor(40, 160, 40));
    g.setPen(Qt::NoPen);
    g.drawEllipse(15, 13, 6, 6);
    return QIcon(p);
}

// The QPointer turns null by itself when the button is destroyed, whether by the slot below or by
// the status bar going away, so a test of it tells whether an indicator exists.
QPointer<QToolButton>& Indicador()
{
    static QPointer<QToolButton> b;
    return b;
}

}  // namespace

// Builds the widgets without texts, positions or rows: those come in FormCreate. Column 4, the
// subject, stretches to take the width the other four leave.
tZ72FinestraCuaCorreu::tZ72FinestraCuaCorreu(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72FinestraCuaCorreu"));
    setMinimumSize(600, 300);
    resize(760, 420);
    Reixa = new QTableWidget(0, 5, this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Reixa->setSelectionBehavior(QAbstractItemView::SelectRows);
    Reixa->setSelectionMode(QAbstractItemView::SingleSelection);
    Reixa->verticalHeader()->setVisible(false);
    Reixa->verticalHeader()->setDefaultSectionSize(20);
    Reixa->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);

    BotoINT = new tZ72SpeedButton(this);
    BotoINT->setObjectName(QStringLiteral("BotoINT"));
    BotoINT->SetTipusBoto(tZ72TSB_INT);
    BotoINT->SetTipusImatge(tBoto_INT_Envia);
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    BotoESC = new tZ72SpeedButton(this);
    BotoESC->setObjectName(QStringLiteral("BotoESC"));
    BotoESC->SetTipusBoto(tZ72TSB_ESC);
    BotoESC->SetTipusImatge(tBoto_ESC_Salir);
    connect(BotoESC, &QAbstractButton::clicked, this, [this] { close(); });

    // With this as context object, Qt drops the connection when the window is destroyed and, for a
    // signal emitted from another thread, runs the lambda in the window's own thread, where the
    // grid may be touched.
    if (auto* p = tZ72CorrespondenciaProcessadorSpooler::Processador())
        connect(p, &tZ72CorrespondenciaProcessadorSpooler::CuaCanviada, this, [this] { OmpleReixa(); });
}

void tZ72FinestraCuaCorreu::FormCreate()
{
    TZ72FinestraF::FormCreate();
    CarregaIdioma();
    Colloca();
    OmpleReixa();
}

void tZ72FinestraCuaCorreu::CarregaIdioma()
{
    TZ72FinestraF::CarregaIdioma();
    setWindowTitle(TextIdiomaOReserva(23101, QStringLiteral("Cola de correo")));
    Reixa->setHorizontalHeaderLabels({TextIdiomaOReserva(23102, QStringLiteral("Número")),
                                      TextIdiomaOReserva(23103, QStringLiteral("Estado")),
                                      TextIdiomaOReserva(23104, QStringLiteral("Fecha")),
                                      TextIdiomaOReserva(23105, QStringLiteral("Destinatario")),
                                      TextIdiomaOReserva(23106, QStringLiteral("Asunto"))});
    BotoINT->setToolTip(TextIdiomaOReserva(23107, QStringLiteral("Enviar los correos pendientes")));
}

void tZ72FinestraCuaCorreu::resizeEvent(QResizeEvent* e)
{
    TZ72FinestraF::resizeEvent(e);
    Colloca();
}

// Places everything from the current size. With 760 by 420 and buttons 30 high, the grid gets 744
// by 366 at (8,8) and the buttons start at y 382, 8 below it. Column widths are multiples of the
// digit width, so they follow the font: a digit 7 wide gives 56, 98, 140 and 182.
void tZ72FinestraCuaCorreu::Colloca()
{
    const int marge = 8;
    const int altBoto = BotoESC->sizeHint().height();
    Reixa->setGeometry(marge, marge, width() - 2 * marge, height() - 3 * marge - altBoto);
    BotoESC->move(width() - marge - BotoESC->sizeHint().width(), height() - marge - altBoto);
    BotoINT->move(BotoESC->x() - marge - BotoINT->sizeHint().width(), BotoESC->y());
    const int car = Reixa->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    Reixa->setColumnWidth(0, car * 8);
    Reixa->setColumnWidth(1, car * 14);
    Reixa->setColumnWidth(2, car * 20);
    Reixa->setColumnWidth(3, car * 26);
}

void tZ72FinestraCuaCorreu::OmpleReixa()
{
    // Emptied before any check, so a missing context, a failed connection or a failed query leaves
    // an empty grid instead of old rows. The header labels stay.
    Reixa->setRowCount(0);
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return;
    tZ72DadesDeThread& ctx = *GLOB().ThreadPrincipal;
    // ObraBDCorrespondencia is called only when the connection is not open yet.
    if (!ctx.ConnexioCorrespondencia().Connected() && !ctx.ObraBDCorrespondencia())
        return;
    {
        // The inner block destroys the query before the Commit that follows it.
        dal::Query q(ctx.ConnexioCorrespondencia(),
                     QStringLiteral("SELECT S_ID,S_ESTADO,S_DIAHORA,S_DADDR,S_ASUNTO FROM SPOOLER WHERE S_CODUSU=:U "
                                    "ORDER BY S_ID DESC"));
        q.SetParam(QStringLiteral("U"), ctx.LUsuari().trimmed());
        if (q.Open()) {
            // The most recent thousand are enough for a look at the queue.
            for (int fila = 0; !q.Eof() && fila < 1000; q.Next(), ++fila) {
                Reixa->insertRow(fila);
                const QString estat = q.Value(1).toString().trimmed();
                const QString cel[5] = {q.Value(0).toString(), TextEstat(estat),
                                        TextDiaHora(q.Value(2).toString().trimmed()), q.Value(3).toString().trimmed(),
                                        q.Value(4).toString().trimmed()};
                for (int c = 0; c < 5; ++c) {
                    auto* item = new QTableWidgetItem(cel[c]);
                    // The cell shows a translated text, so the raw state code is kept beside it
                    // under Qt::UserRole. The grid owns each item once setItem has taken it.
                    if (c == 1)
                        item->setData(Qt::UserRole, estat);
                    Reixa->setItem(fila, c, item);
                }
            }
        }
    }
    // Reached also when the query did not open, so the read's transaction is ended on either path.
    ctx.ConnexioCorrespondencia().Commit();
}

bool tZ72FinestraCuaCorreu::event(QEvent* e)
{
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_PotTancarTaules)) {
        // The answer goes back inside the event, and returning true keeps the base class from
        // handling the same question. The cast relies on the type test just above.
        static_cast<tZ72MissatgeEvent*>(e)->Resultat = -1;
        return true;
    }
    return TZ72FinestraF::event(e);
}

void tZ72FinestraCuaCorreu::BotoINTClick()
{
    // The grid is read again at once, without waiting for the processor to signal a change.
    ComprovaCorreuPendent();
    OmpleReixa();
}

void MostraCuaCorreu() { ObreFinestraMDI(FinestraCua, OperacioCuaCorreu); }

void InstallaCuaCorreu(QMainWindow& parPrincipal)
{
    // Asked with false and tested for null, so an existing processor is reused. A new one gets the
    // main window as parent and is destroyed with it.
    auto* p = tZ72CorrespondenciaProcessadorSpooler::Processador(false);
    if (!p)
        p = new tZ72CorrespondenciaProcessadorSpooler(&parPrincipal);
    QObject::connect(p, &tZ72CorrespondenciaProcessadorSpooler::IconaEnviantCanviada, &parPrincipal,
                     [principal = &parPrincipal](bool mostra) {
                         if (!mostra) {
                             // Deleting a null pointer does nothing, so a hide without an
                             // indicator is harmless. The QPointer is null afterwards, and the
                             // next show builds a new button.
                             delete Indicador().data();
                             return;
                         }
                         if (Indicador())
                             return;
                         auto* b = new QToolButton;
                         b->setObjectName(QStringLiteral("IndicadorCuaCorreu"));
                         b->setIcon(IconaCorreu());
                         b->setAutoRaise(true);
                         b->setToolTip(TextIdiomaOReserva(982, QStringLiteral("Enviando correo electrónico")) +
                                       QLatin1Char(' ') + (ExisteixGLOB() ? GLOB().Programa() : QString()));
                         QObject::connect(b, &QToolButton::clicked, [] { MostraCuaCorreu(); });
                         // The button was created without a parent; the status bar becomes its
                         // parent here and so its owner.
                         principal->statusBar()->addPermanentWidget(b);
                         b->show();
                         Indicador() = b;
                     });
}

// Returns a reference so that start-up code can assign the hook. Until then the function is empty,
// which ComprovaCorreuPendent tests for.
std::function<bool()>& OnTestCorrespondenciaPendent()
{
    static std::function<bool()> hook;
    return hook;
}

void ComprovaCorreuPendent()
{
    // Calling an empty std::function throws, so the hook is tested before it is called. An answer
    // of false falls through to the processor, and with no processor nothing happens.
    if (OnTestCorrespondenciaPendent() && OnTestCorrespondenciaPendent()())
        return;
    if (auto* p = tZ72CorrespondenciaProcessadorSpooler::Processador(false))
        p->LliuraCorreuPendent(QDateTime::currentDateTime());
}
