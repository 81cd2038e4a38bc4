/*
 * Runs one SQL statement and shows its rows a page at a time in a modal grid window. The static
 * Mostra adapts the text, creates the window, opens the statement through Query and loads the
 * first page before the modal loop; a statement that fails to open ends in a message instead. From
 * then on the previous and next buttons ask Query for a page, and MostraPagina redraws the grid,
 * the page number and the buttons. Obre creates the Query that MostraPagina relies on, so it has
 * to come first.
 */
#include "Z72.Finestres.ConstructorExpressionsSQL.h"

#include "Llistats.Motor.AdaptacioSQL.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.ConstructorExpressions.ProvaSQL.h"
#include "Z72.Core.ConnexioConsultes.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"

#include "Z72.Core.Data.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

std::function<void(TZ72ConstructorExpressionsExecutaSQL&)> OnMostraExecutaSQL;

namespace {
constexpr TColor ColorTitol = 0xEA7500;
QString Text(int parId, const char* parDefecte)
{
    // Only the part before the first '|' is used, so "Aviso|x" gives "Aviso". An empty text, or
    // one that is just the number asked for ("383" for 383), counts as missing and the default is
    // taken.
    const QString t = Idioma().LlegeixText(parId).section(QLatin1Char('|'), 0, 0);
    return t.isEmpty() || t == QString::number(parId) ? QString::fromUtf8(parDefecte) : t;
}
}  // namespace

TZ72ConstructorExpressionsExecutaSQL::TZ72ConstructorExpressionsExecutaSQL(QWidget* aOwner, int parNumFinestra,
                                                                           const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("TZ72ConstructorExpressionsExecutaSQL"));
    LMostrandoPagina = new tZ72Label(this);
    LMostrandoPagina->setObjectName(QStringLiteral("LMostrandoPagina"));
    LPagina = new tZ72Label(this);
    LPagina->setObjectName(QStringLiteral("LPagina"));
    LPagina->setText(QStringLiteral("0"));
    LMostrandoPagina->hide();
    LPagina->hide();
    ReixaResultat = new tZ72StringGrid(this);
    ReixaResultat->setObjectName(QStringLiteral("ReixaResultat"));
    ReixaResultat->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int col, int, tZ72GridPropietatsCelda& p) {
        p.Visible = true;
        p.Enabled = true;  // the rows take the cursor; nothing is editable
        p.Editable = false;
        // value() gives an empty title for a column beyond Titols, so the grid may ask before a
        // statement has been opened.
        p.TitolText = Titols.value(col);
        p.Longitud = 14;
        p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF;
        p.FontColor = 0;
    };
    connect(BotoANTERIOR, &QAbstractButton::clicked, this, [this] { BotoANTERIORClick(); });
    connect(BotoSEGUENT, &QAbstractButton::clicked, this, [this] { BotoSEGUENTClick(); });
}

// Defined here because the header only forward-declares tZ72ConsultaProvaSQL, and the unique_ptr
// needs the complete type to delete it.
TZ72ConstructorExpressionsExecutaSQL::~TZ72ConstructorExpressionsExecutaSQL() = default;

void TZ72ConstructorExpressionsExecutaSQL::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    setWindowTitle(Text(383, "Generador de expresiones"));
    Titol->setText(Text(395, "Consulta SQL"));
    Titol->setStyleSheet(QStringLiteral("color: #0075EA;"));
    LMostrandoPagina->setText(Text(396, "Mostrando página : "));
    resize(1000, 560);
}

void TZ72ConstructorExpressionsExecutaSQL::resizeEvent(QResizeEvent* e)
{
    TZ72TRAREspecialF::resizeEvent(e);
    if (!ReixaResultat || !Requadre)
        return;
    const QRect r = Requadre->geometry();
    // The tops 44 and 68 are window coordinates, while the left edges and widths follow the frame:
    // a frame 900 wide gives a grid 888 wide, six pixels in on each side.
    LMostrandoPagina->setGeometry(r.x() + 8, 44, 140, 20);
    LPagina->setGeometry(r.x() + 150, 44, 80, 20);
    ReixaResultat->setGeometry(r.x() + 6, 68, r.width() - 12, r.height() - 72);
}

int TZ72ConstructorExpressionsExecutaSQL::PaginaResultat() const { return Query ? Query->PaginaResultat() : 0; }

bool TZ72ConstructorExpressionsExecutaSQL::Obre(dal::Connection& parConnexio, const QString& parSQL, QString& parError)
{
    // Query is set even when the statement fails to open, so a caller must go by the returned
    // value and not by Query being there.
    Query = std::make_unique<tZ72ConsultaProvaSQL>(parConnexio);
    return Query->Obre(parSQL, parError);
}

void TZ72ConstructorExpressionsExecutaSQL::MostraPagina(const QList<QStringList>& parFiles)
{
    // Titols is filled before the grid is touched, because the grid's property callback reads its
    // column titles from it.
    Titols = Query->Titols();
    ReixaResultat->SetColCount(int(Titols.size()));
    // An empty result shows one row of empty cells.
    ReixaResultat->SetRowCount(qMax(1, int(parFiles.size())));
    // With no rows and three columns this writes three empty strings into row 0; a row shorter
    // than the titles is filled up with empty cells.
    for (int f = 0; f < qMax(1, int(parFiles.size())); ++f)
        for (int c = 0; c < Titols.size(); ++c)
            ReixaResultat->SetCells(c, f, f < parFiles.size() ? parFiles[f].value(c) : QString());
    ReixaResultat->AplicaColWidthsiTitols();
    LPagina->setText(QString::number(Query->PaginaResultat()));
    LMostrandoPagina->show();
    LPagina->show();
    RefrescaBotonsSegonsPosicio();
}

void TZ72ConstructorExpressionsExecutaSQL::BotoSEGUENTClick()
{
    if (Query && Query->PotSeguent()) {
        // Noted before the page is read, so that an error already told is not repeated at each
        // further page; only one that appears during this read is shown.
        const bool jaFallava = !Query->ErrorLectura().isEmpty();
        MostraPagina(Query->PaginaSeguent());
        if (!jaFallava)
            AvisaErrorLectura();
    }
}

void TZ72ConstructorExpressionsExecutaSQL::AvisaErrorLectura()
{
    if (Query && !Query->ErrorLectura().isEmpty())
        MostraMissatge(QStringLiteral("No se han podido leer todas las filas de la consulta.\n\n") +
                           Query->ErrorLectura(),
                       mtError, mbOK, 0, Text(100, "Aviso"), bdAceptar);
}

void TZ72ConstructorExpressionsExecutaSQL::BotoANTERIORClick()
{
    if (Query && Query->PotAnterior())
        MostraPagina(Query->PaginaAnterior());
}

void TZ72ConstructorExpressionsExecutaSQL::PreparaModificacions(tModificacionsAFerAControls& m)
{
    // The base fills the changes first and is then overridden: all but the previous, next and ESC
    // buttons are hidden, and ESC keeps what the base decided.
    TZ72TRAREspecialF::PreparaModificacions(m);
    for (int i = 0; i < NumControlsAModificar; ++i) {
        const auto c = tControlsAModificar(i);
        if (c != tBotoANT && c != tBotoSIG && c != tBotoESC)
            m[c].pVisible = false;
    }
    m[tBotoANT].pVisible = true;
    m[tBotoSIG].pVisible = true;
    m[tBotoANT].pEnabled = Query && Query->PotAnterior();
    m[tBotoSIG].pEnabled = Query && Query->PotSeguent();
}

void TZ72ConstructorExpressionsExecutaSQL::Mostra(const QString& vSQL, int& parPosicioError)
{
    parPosicioError = 0;
    tZ72DadesDeThread* t = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    if (t == nullptr || !t->ConnexioEmpresa().Connected()) {
        MostraMissatge(QStringLiteral("No hay ninguna empresa abierta."), mtError, mbOK, 0, Text(100, "Aviso"), bdAceptar);
        return;
    }
    // The statement runs with what the engine grants the company's SQL connection, nothing more.
    QString error;
    dal::Connection* c = ConnexioConsultesUsuari(*t, &error);
    if (c == nullptr) {
        MostraMissatge(error, mtError, mbOK, 0, Text(100, "Aviso"), bdAceptar);
        return;
    }
    Mostra(*c, vSQL, parPosicioError);
}

void TZ72ConstructorExpressionsExecutaSQL::Mostra(dal::Connection& parConnexio, const QString& vSQL, int& parPosicioError)
{
    parPosicioError = 0;
    // Here the thread data only serves the two adapters and may be null; no open company is
    // required, as the connection comes from the caller.
    tZ72DadesDeThread* t = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    const QString sql = AdaptaSQLaMySQL(AdaptaSQLaFnQ8(vSQL, t), t);
    auto* f = CreaFinestra<TZ72ConstructorExpressionsExecutaSQL>(0, tZ72Opcions());
    QPointer<TZ72ConstructorExpressionsExecutaSQL> guarda(f);
    // Centred over the active window: a 1000 by 560 window over a centre at 960, 540 goes to 460,
    // 260.
    if (QWidget* pare = QApplication::activeWindow(); pare && pare != f)
        f->move(pare->geometry().center() - QPoint(f->width() / 2, f->height() / 2));
    QString error;
    if (!f->Obre(parConnexio, sql, error)) {
        // The position is worked out on the adapted text, the one that was run. The window goes
        // before the message is shown; error is a local string and outlives it.
        parPosicioError = PosicioErrorSQL(sql, error);
        delete f;
        MostraMissatge(Text(397, "La consulta SQL no es correcta.") + QStringLiteral("\n\n") + error, mtError, mbOK, 0,
                       Text(100, "Aviso"), bdAceptar);
        return;
    }
    f->MostraPagina(f->Query->PaginaSeguent());
    // An error in the first page's rows is told over the window, once it shows.
    if (!f->Query->ErrorLectura().isEmpty())
        QTimer::singleShot(0, f, [f] { f->AvisaErrorLectura(); });
    // A zero timer fires once exec runs its event loop. With f as its context, the call is dropped
    // if the window has been destroyed by then.
    if (OnMostraExecutaSQL)
        QTimer::singleShot(0, f, [f] { OnMostraExecutaSQL(*f); });
    f->exec();
    // The guard is null if the window was destroyed during the loop, and deleting null does
    // nothing.
    delete guarda.data();
}
