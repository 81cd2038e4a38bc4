/*
 * Runs the window where the user picks, creates or deletes a company of a year, and holds the
 * functions that open it. FormCreate builds the back end, fills the year combo and then the grid.
 * The grid is also the working store: a hidden status column tells which rows still lack their
 * name, and a zero-interval timer completes them in batches. Accepting opens the chosen row, hands
 * it back through the options in search-only mode, or creates a company in creation mode. The
 * timer is stopped before a company is opened, created or deleted and when the window closes.
 */
#include "Z72.Operacions.SeleccioEmpresa.h"
#include "Z72.TransZ61Z72.h"
#include "Z72.TransZ61Z72_B.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.Operacions.SeleccioEmpresa_B.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Marcadors.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.System.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

// Text ids of the window.
constexpr int kTextTitol = 550;
constexpr int kTextExercici = 551;
constexpr int kTextFinestra = 552;
constexpr int kTextReixa = 553;
constexpr int kTextNumEmpresa = 554;
constexpr int kTextColNumero = 555;
constexpr int kTextColNom = 556;
constexpr int kTextTitolCreacio = 557;
constexpr int kPreguntaEsborrar = 558;
constexpr int kTextConvertidor = 559;
constexpr int kMissatgeNoExisteix = 560;
constexpr int kMissatgeSenseDades = 561;
constexpr int kMissatgeFaltenDades = 562;
constexpr int kMissatgeJaExisteix = 563;
constexpr int kTitolCrear = 564;
constexpr int kMissatgeNoEsborrada = 565;
constexpr int kTitolEsborrar = 566;
constexpr int kTextSenseEmpresa = 567;
constexpr int kTextBotoLlista = 568;
constexpr int kTextBotoEsborrar = 569;
constexpr int kTextBotoInserir = 570;
constexpr int kMissatgeExerciciAntic = 575;
constexpr int kTitolPregunta = 101;
constexpr int kTextEspereu = 111;
constexpr int kMissatgeNoDisponible = 40740;
constexpr int kMissatgeSenseDret = 92908;
// Not a text: this is the operation whose access level BotoSUPClick asks for in the company to be
// deleted.
constexpr int kOperacioEsborrarEmpresa = 1017;
constexpr int kPreguntaEsborrarOberta = 40786;
constexpr int kPreguntaEsborrarSenseCopia = 92909;

constexpr TColor kColorDialeg = 0x00EA7500;
constexpr int kColNumero = 0;
constexpr int kColNom = 1;
// Hidden column that drives the reading of names: an empty status means the row is still pending,
// and "ER" that its data could not be read.
constexpr int kColEstat = 2;

// The second argument is the text shown when the language has none for the id, so a caption is not
// left blank.
QString TextODefecte(int parId, const QString& parDefecte)
{
    return TextIdiomaOReserva(parId, parDefecte);
}

}  // namespace

// Builds the controls and connects the handlers without reading data. Those handlers rely on
// fBackEnd, which does not exist until FormCreate has run, so nothing here may trigger a load of
// years or companies.
TZ72EMPLF::TZ72EMPLF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72EMPLF"));
    PosaTag(this, kTextFinestra);
    PosaTag(Titol, kTextTitol);
    Titol->SetCaption(QStringLiteral("Seleccionar Empresa"));
    Titol->setStyleSheet(QStringLiteral("color: %1;").arg(QColorDeTColor(kColorDialeg).name()));

    LExercici = new tZ72Label(this);
    LExercici->setObjectName(QStringLiteral("LExercici"));
    PosaTag(LExercici, kTextExercici);
    LExercici->SetCaption(QStringLiteral("Empresas del Ejercicio"));
    LExercici->move(40, 58);

    ComboBoxExercicis = new tZ72ComboBox(this);
    ComboBoxExercicis->setObjectName(QStringLiteral("ComboBoxExercicis"));
    // The year can be typed as well as picked. NoInsert keeps a typed year from being added to the
    // list when Enter is pressed.
    ComboBoxExercicis->setEditable(true);
    ComboBoxExercicis->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxExercicis->lineEdit()->setMaxLength(4);
    ComboBoxExercicis->setGeometry(260, 54, 90, 24);
    ComboBoxExercicis->installEventFilter(this);
    // In an editable combo the inner line edit is what takes keys and focus, so the filter has to
    // watch both objects.
    ComboBoxExercicis->lineEdit()->installEventFilter(this);
    LExercici->setBuddy(ComboBoxExercicis);

    MarcEmpresa = new tZ72Marc(this);
    MarcEmpresa->setObjectName(QStringLiteral("MarcEmpresa"));
    MarcEmpresa->SetColorMarc(kColorDialeg);
    MarcEmpresa->setGeometry(24, 86, 472, 238);
    // The frame goes behind the controls placed over it; Requadre is lowered afterwards and so
    // ends up behind the frame too.
    MarcEmpresa->lower();
    Requadre->lower();

    LReixa = new tZ72Label(this);
    LReixa->setObjectName(QStringLiteral("LReixa"));
    PosaTag(LReixa, kTextReixa);
    LReixa->SetCaption(QStringLiteral("Empresas"));
    LReixa->move(40, 96);

    ReixaEmpreses = new tZ72StringGrid(this);
    ReixaEmpreses->setObjectName(QStringLiteral("ReixaEmpreses"));
    ReixaEmpreses->setGeometry(40, 116, 440, 156);
    ReixaEmpreses->SetOpcions(toGrid_CursorLineaEntera | toGrid_MostrarCursorQuanNoEnfocat | toGrid_MostraLiniesV
                              | toGrid_MostraLiniesH);
    // Two columns are shown; the third carries the status and is hidden by the property callback
    // below.
    ReixaEmpreses->SetColCount(3);
    ReixaEmpreses->SetRowCount(0);
    ReixaEmpreses->SetDefaultRowHeight(20);
    ReixaEmpreses->OnObtePropietatsCelda = [](tZ72GridAbstracte*, int parCol, int, tZ72GridPropietatsCelda& p) {
        p.Visible = true;
        p.Ordenable = tZ72Co_Si;
        // The colour falls back to a fixed one when the global object does not exist, so the grid
        // can be painted without it.
        p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF;
        switch (parCol) {
        case kColNumero:
            p.TitolText = TextODefecte(kTextColNumero, QStringLiteral("Número"));
            p.Longitud = 9;
            p.Alineacio = tZ72alcDreta;
            break;
        case kColNom:
            p.TitolText = TextODefecte(kTextColNom, QStringLiteral("Nombre"));
            p.AmpladaAutomatica = true;
            p.Longitud = 40;
            break;
        default:
            p.Visible = false;
            p.AmpladaPixelsForcada = -1000;
            break;
        }
    };
    // The grid does not keep the focus: it goes back to the number field. The message is posted,
    // not sent, so the focus moves after the current focus change has finished.
    ReixaEmpreses->OnEnter = [this](tZ72StringGrid*) {
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_RetornaFocusNumEmpresa));
    };
    ReixaEmpreses->OnCellDblClick = [this](tZ72GridAbstracte*, int, int parRow, Qt::MouseButton,
                                           Qt::KeyboardModifiers) {
        // The row's number is copied to the edit because ButtonINTClick works from that text, not
        // from the row clicked. The range check discards double clicks outside the data rows, such
        // as one on the titles.
        if (!fBotoINTActiu || parRow < 0 || parRow >= ReixaEmpreses->RowCount())
            return;
        EditNumEmpresa->setText(ReixaEmpreses->Cells(kColNumero, parRow));
        ButtonINTClick();
    };

    LNumEmpresa = new tZ72Label(this);
    LNumEmpresa->setObjectName(QStringLiteral("LNumEmpresa"));
    PosaTag(LNumEmpresa, kTextNumEmpresa);
    LNumEmpresa->SetCaption(QStringLiteral("Número de la Empresa"));
    LNumEmpresa->move(40, 292);

    EditNumEmpresa = new tZ72Edit(this);
    EditNumEmpresa->setObjectName(QStringLiteral("EditNumEmpresa"));
    EditNumEmpresa->SetTipus(tNumericPositiu);
    EditNumEmpresa->SetMaxLength(4);
    EditNumEmpresa->Longitud = 4;
    EditNumEmpresa->ManualRETRO = true;
    EditNumEmpresa->setGeometry(260, 288, 70, 24);
    LNumEmpresa->setBuddy(EditNumEmpresa);

    PosaTag(BotoF4, kTextBotoLlista);
    PosaTag(BotoINS, kTextBotoInserir);
    PosaTag(BotoSUP, kTextBotoEsborrar);
    PosaTag(Boto2LinA, kTextConvertidor);

    setTabOrder(ComboBoxExercicis, ReixaEmpreses);
    setTabOrder(ReixaEmpreses, EditNumEmpresa);
    setTabOrder(EditNumEmpresa, BotoINT);

    connect(BotoINT, &QAbstractButton::clicked, this, [this] { ButtonINTClick(); });
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { BotoSUPClick(); });
    connect(BotoF3, &QAbstractButton::clicked, this, [this] { BotoF3Click(); });
    connect(BotoF4, &QAbstractButton::clicked, this, [this] { BotoF4Click(); });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so filling
    // the combo by code does not get here. fTextExercici is updated first; leaving the combo
    // afterwards then finds the same year and does not load the grid a second time.
    connect(ComboBoxExercicis, &QComboBox::activated, this, [this](int) {
        fTextExercici = ComboBoxExercicis->currentText();
        OmpleReixaEmpreses();
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_RetornaFocusNumEmpresa));
    });

    // Names are read between window messages, one batch per turn.
    fOmplidor = new QTimer(this);
    // With an interval of zero the timer fires as soon as the event loop has dealt with its
    // pending events, so the window stays responsive while names are read.
    fOmplidor->setInterval(0);
    connect(fOmplidor, &QTimer::timeout, this, [this] {
        if (!CompletaInfoEmpreses())
            AturaOmplidor();
    });
}

// Defined in the source file because destroying the unique_ptr to the back end needs its complete
// type.
TZ72EMPLF::~TZ72EMPLF() = default;

// The order matters: the mode is worked out before the back end that receives it, and the back end
// exists before years, companies and button flags are asked of it.
void TZ72EMPLF::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    if (ExisteixGLOB())
        GLOB().PostaMissatgePrincipal(WM_RecolocaBarres);
    resize(520, 420);
    // The operation the window was opened for decides the mode: creating and deleting, or just
    // selecting.
    EsCreacioEmpreses = TagDretAccesFinestra == OperacioCreacioEmpreses;
    fBackEnd = std::make_unique<tZ72SeleccioEmpresa_B>(GLOB(), Opcions, EsCreacioEmpreses);
    tZ72SeleccioEmpresa_B& b = *fBackEnd;

    // Drive letters of a data server do not exist here: the company databases live in the one
    // data folder of the server, so there is no disk to choose.
    fBotoF3Actiu = false;
    ComboBoxExercicis->setEnabled(b.AnyHabilitat());
    fBotoF4Actiu = b.LlistatHabilitat();

    QString carpeta = GLOB().Programa2B();
    // This program uses another folder code for its converter. Boto2LinAClick makes the same
    // substitution, and the two must agree or the button would be offered for one folder and run
    // for another.
    if (GLOB().Programa() == QLatin1String("FYRMOLA"))
        carpeta = QStringLiteral("LQ");
    // The conversion button needs every one of these conditions; the converter is looked for last,
    // once the cheaper checks have passed.
    fBoto2LinVisible = b.ProgramaPropi && GLOB().Programa() != QLatin1String("JOVRASTE") && b.MostrarTransformar
                       && HiHaConvertidorEmpreses(carpeta);

    if (EsCreacioEmpreses) {
        PosaTag(Titol, kTextTitolCreacio);
        Titol->SetCaption(TextODefecte(kTextTitolCreacio, QStringLiteral("Crear/Borrar Empresa")));
    }
    setProperty("HelpContext", EsCreacioEmpreses ? 95 : 100);
    // A first value only: OmpleReixaEmpreses below sets it again once it knows whether there are
    // rows to delete.
    fBotoSUPActiu = EsCreacioEmpreses;
    BotoFIN->hide();
    BotoINI->hide();
    BotoANTERIOR->hide();
    BotoSEGUENT->hide();

    // Years go first because the grid is loaded for the text the combo shows at that moment.
    OmpleExercicis();
    OmpleReixaEmpreses();
    RefrescaBotonsSegonsPosicio();
    // Posted so that it is handled from the event loop; RetornaFocusNumEmpresa ignores it if the
    // window is not visible by then.
    QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_RetornaFocusNumEmpresa));
}

// Sets the captions again after the base class has loaded its texts. The title depends on the
// mode, so it cannot be left to the single tag given in the constructor.
void TZ72EMPLF::CarregaIdioma()
{
    TZ72TRAREspecialF::CarregaIdioma();
    // Captions keep a readable text while the language has none.
    Titol->SetCaption(EsCreacioEmpreses ? TextODefecte(kTextTitolCreacio, QStringLiteral("Crear/Borrar Empresa"))
                                        : TextODefecte(kTextTitol, QStringLiteral("Seleccionar Empresa")));
    LExercici->SetCaption(TextODefecte(kTextExercici, QStringLiteral("Empresas del Ejercicio")));
    LReixa->SetCaption(TextODefecte(kTextReixa, QStringLiteral("Empresas")));
    LNumEmpresa->SetCaption(TextODefecte(kTextNumEmpresa, QStringLiteral("Número de la Empresa")));
    setWindowTitle(TextODefecte(kTextFinestra, QStringLiteral("Selección de Empresa")));
    if (ReixaEmpreses)
        ReixaEmpreses->AplicaColWidthsiTitols();
}

// Turns the window's flags into button states. Code elsewhere changes a flag and then calls
// RefrescaBotonsSegonsPosicio instead of enabling or disabling the button itself.
void TZ72EMPLF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    for (tControlsAModificar amagat : {tBotoANT, tBotoSIG, tBotoINI, tBotoFIN, tBotoF1, tBotoF2})
        m[amagat].pVisible = false;
    m[tBotoF3].pEnabled = fBotoF3Actiu;
    m[tBotoF4].pEnabled = fBotoF4Actiu;
    m[tBotoF4].pTipusImatge = tBoto_F4;
    m[tBotoF4].pTag = kTextBotoLlista;
    // Insert is disabled even in creation mode, where a company is created with the accept button.
    m[tBotoINS].pEnabled = false;
    m[tBotoINS].pTag = kTextBotoInserir;
    // Two separate reasons can disable Delete: no row or wrong mode (fBotoSUPActiu), and the
    // moment in which the Delete key is editing the year (fSUPBloquejat).
    m[tBotoSUP].pEnabled = fBotoSUPActiu && !fSUPBloquejat;
    m[tBotoSUP].pTag = kTextBotoEsborrar;
    m[tBoto2LinA].pVisible = fBoto2LinVisible;
    m[tBoto2LinA].pTag = kTextConvertidor;
    m[tBotoINT].pEnabled = fBotoINTActiu;
    m[tBotoINT].pTipusImatge = tBoto_INT_Aceptar;
    m[tBotoESC].pEnabled = true;
}

// --- Years and companies ---

void TZ72EMPLF::OmpleExercicis()
{
    // The user's work date, not just today's, takes part in which years are listed and which one
    // is selected at first.
    const QDate dataTreball = GLOB().DataUsuari().date();
    QStringList anys;
    try {
        anys = fBackEnd->Exercicis(dataTreball, QDate::currentDate());
    } catch (const Exception& e) {
        Missatge(0, e.message(), mtWarning, mbOK, bdAceptar);
        // If the years cannot be read, the current one is offered alone, so the window still opens
        // with a year to work on.
        anys = {FormataExerciciEnter(QDate::currentDate().year())};
    }
    // Signals are held back while the list is emptied and refilled, so nobody reacts to the
    // intermediate texts.
    ComboBoxExercicis->blockSignals(true);
    ComboBoxExercicis->clear();
    ComboBoxExercicis->addItems(anys);
    ComboBoxExercicis->setCurrentIndex(
        tZ72SeleccioEmpresa_B::IndexExercici(anys, fBackEnd->ExerciciInicial(dataTreball)));
    ComboBoxExercicis->blockSignals(false);
    // Remembers the year the grid is loaded for; ComboBoxExercicisExit compares against it to
    // decide whether to reload.
    fTextExercici = ComboBoxExercicis->currentText();
}

// Reloads the rows for the year in the combo. Names and statuses the back end does not give at
// once are left to the timer, which is started at the end.
void TZ72EMPLF::OmpleReixaEmpreses()
{
    const QString ordre = ReixaEmpreses->ColumnesOrdenades();
    ReixaEmpreses->BeginUpdate();
    // Sorting is switched off while the rows are written by index; with a sort active, row i could
    // move between writing its number and its name.
    ReixaEmpreses->SetColumnesOrdenades(QString());
    ReixaEmpreses->SetRowCount(0);
    QList<tZ72EntradaEmpresa> files;
    try {
        files = fBackEnd->Empreses(ComboBoxExercicis->currentText().trimmed());
    } catch (const Exception& e) {
        // Updating is closed before the message so the grid can repaint behind it, and opened
        // again so that the final EndUpdate has its pair. The list stays empty and the method
        // carries on with zero rows.
        ReixaEmpreses->EndUpdate();
        Missatge(0, e.message(), mtWarning, mbOK, bdAceptar);
        ReixaEmpreses->BeginUpdate();
    }
    ReixaEmpreses->SetRowCount(int(files.size()));
    for (int i = 0; i < files.size(); ++i) {
        const tZ72EntradaEmpresa& e = files.at(i);
        ReixaEmpreses->SetCells(kColNumero, i, e.NumEmpresa);
        // "NNNN" is the pseudo row for no company, so its name is a translated text and not one
        // read from data.
        ReixaEmpreses->SetCells(kColNom, i,
                                e.NumEmpresa == QLatin1String("NNNN")
                                    ? TextODefecte(kTextSenseEmpresa, QStringLiteral("Sin empresa"))
                                    : e.Nom);
        ReixaEmpreses->SetCells(kColEstat, i, e.Estat);
    }
    // The lists come in number order, the pseudo row first; a sort the user chose is kept.
    if (!ordre.isEmpty())
        ReixaEmpreses->SetColumnesOrdenades(ordre);
    ReixaEmpreses->EndUpdate();
    // A current row is needed because an empty number field stands for the row under the cursor.
    if (!files.isEmpty())
        ReixaEmpreses->SetRow(0);
    // In creation mode accepting must work with an empty list, or the first company of a year
    // could not be created. Deleting needs at least one row.
    fBotoINTActiu = EsCreacioEmpreses || !files.isEmpty();
    fBotoSUPActiu = EsCreacioEmpreses && !files.isEmpty();
    RefrescaBotonsSegonsPosicio();
    if (!fOmplidor->isActive())
        fOmplidor->start();
}

// Rebuilds the entries from the grid, in the order shown, so that index i in the list is row i of
// the grid even after the user has sorted it. The year comes from the combo because the grid does
// not store it.
QList<tZ72EntradaEmpresa> TZ72EMPLF::FilesReixa() const
{
    QList<tZ72EntradaEmpresa> files;
    const QString any = ComboBoxExercicis->currentText().trimmed();
    for (int i = 0; i < ReixaEmpreses->RowCount(); ++i) {
        tZ72EntradaEmpresa e;
        e.Exercici = any;
        e.NumEmpresa = ReixaEmpreses->Cells(kColNumero, i);
        e.Nom = ReixaEmpreses->Cells(kColNom, i);
        e.Estat = ReixaEmpreses->Cells(kColEstat, i);
        files << e;
    }
    return files;
}

// Does one batch of the background reading and returns true while more rows are pending; false
// makes the timer stop.
bool TZ72EMPLF::CompletaInfoEmpreses()
{
    QList<tZ72EntradaEmpresa> files = FilesReixa();
    // The search starts from the first row in view, so what the user is looking at gets its name
    // early. A negative TopRow is taken as 0.
    int fila = tZ72SeleccioEmpresa_B::PrimeraFilaPendent(files, qMax(0, ReixaEmpreses->TopRow()));
    if (fila < 0)
        return false;
    // Every row from there on without a status is asked in one go.
    bool pendent = false;
    try {
        pendent = fBackEnd->CompletaInfo(files, fila);
    } catch (const Exception&) {
        // A failure marks the rows still without status as "ER". Left empty, they would count as
        // pending and be asked for again on the next reload of the timer. ButtonINTClick diagnoses
        // such a row if it is chosen.
        for (tZ72EntradaEmpresa& e : files)
            if (e.Estat.isEmpty())
                e.Estat = QStringLiteral("ER");
        pendent = false;
    }
    ReixaEmpreses->BeginUpdate();
    for (int i = 0; i < files.size() && i < ReixaEmpreses->RowCount(); ++i) {
        // Rows whose status has not changed are skipped, which avoids needless writes; a name is
        // therefore taken over only together with a new status.
        if (ReixaEmpreses->Cells(kColEstat, i) == files.at(i).Estat)
            continue;
        ReixaEmpreses->SetCells(kColNom, i, files.at(i).Nom);
        ReixaEmpreses->SetCells(kColEstat, i, files.at(i).Estat);
    }
    ReixaEmpreses->EndUpdate();
    return pendent;
}

bool TZ72EMPLF::OmplintNoms() const
{
    return fOmplidor->isActive();
}

void TZ72EMPLF::AturaOmplidor()
{
    fOmplidor->stop();
}

// Stops the timer before the base class closes the window, so no further batch is read for a
// window on its way out.
void TZ72EMPLF::done(int r)
{
    AturaOmplidor();
    TZ72TRAREspecialF::done(r);
}

// --- Choosing, creating, deleting ---

int TZ72EMPLF::FilaNumeroEscrit() const
{
    // Gives the grid row the user means, or -1. An empty field means the row under the cursor, or
    // -1 if the grid has none.
    const QString escrit = EditNumEmpresa->text().trimmed();
    if (escrit.isEmpty())
        return ReixaEmpreses->RowCount() > 0 ? ReixaEmpreses->Row() : -1;
    const bool numeric = NomesDigits(escrit);
    for (int i = 0; i < ReixaEmpreses->RowCount(); ++i) {
        const QString numero = ReixaEmpreses->Cells(kColNumero, i).trimmed();
        // Digits are compared by value, so "12" finds "0012". Other texts are compared letter by
        // letter ignoring case, so "nnnn" finds "NNNN". A row that is not numeric is skipped when
        // the text typed is.
        if (numeric ? (NomesDigits(numero) && TextAEnter(numero) == TextAEnter(escrit))
                    : numero.compare(escrit, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TZ72EMPLF::Missatge(int parIdTexte, const QString& parTexte, int parTipus, int parBotons, int parBotoDefecte,
                        const QString& parTitol)
{
    // An id of 0 shows the given text as it stands, which is how messages from exceptions and from
    // the engine are passed; with an id the text is just the reserve. An empty title becomes the
    // window's own.
    const QString texte = parIdTexte > 0 ? TextODefecte(parIdTexte, parTexte) : parTexte;
    const QString titol = parTitol.isEmpty() ? TextODefecte(kTextFinestra, QStringLiteral("Selección de Empresa"))
                                             : parTitol;
    return MostraMissatge(texte, parTipus, parBotons, 0, titol, parBotoDefecte);
}

void TZ72EMPLF::EnfocaNumEmpresa()
{
    EditNumEmpresa->setFocus(Qt::OtherFocusReason);
    EditNumEmpresa->selectAll();
}

void TZ72EMPLF::ButtonINTClick()
{
    // The check is repeated here because the method is also called directly, not just from the
    // button.
    if (!fBotoINTActiu)
        return;
    if (EsCreacioEmpreses) {
        CreaEmpresaNova();
        return;
    }
    // From here on the number is taken from the row found, not from what was typed, so "12" goes
    // on as the grid's "0012".
    const int fila = FilaNumeroEscrit();
    if (fila < 0) {
        Missatge(kMissatgeNoExisteix, QStringLiteral("No existe ninguna empresa con este número."), mtInformation,
                 mbOK, bdAceptar);
        EnfocaNumEmpresa();
        return;
    }
    const QString numero = ReixaEmpreses->Cells(kColNumero, fila).trimmed();
    if (ReixaEmpreses->Cells(kColEstat, fila) == QLatin1String("ER")) {
        // A database that is there but cannot be used is said as such, with its place and the way out;
        // one only in use is waited for (Retry), and goes on as any other once it is free.
        tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
        const QString any = ComboBoxExercicis->currentText().trimmed();
        QString danyada = context.DiagnosticaBDEmpresa(any, numero);
        bool enUs = false;
        // An empty diagnosis means nothing wrong was found. While the database is merely in use
        // the user may retry, and the diagnosis is made again; cancelling leaves the window as it
        // was.
        while (!danyada.isEmpty() && context.BDEmpresaEnUs()) {
            enUs = true;
            if (Missatge(0, danyada, mtWarning, mbRetry | mbCancel, bdReintentar) != mrRetry)
                return;
            danyada = context.DiagnosticaBDEmpresa(any, numero);
        }
        // The choice goes on just when the database was in use and is now free. With a diagnosis
        // still present that text is shown as a warning. With none from the start, the row is "ER"
        // for a reason the diagnosis does not tell, and the general message is shown.
        if (!enUs || !danyada.isEmpty()) {
            Missatge(0,
                     !danyada.isEmpty() ? danyada
                                        : OmpleMarcadors(TextODefecte(kMissatgeSenseDades,
                                                             QStringLiteral("No se puede acceder a los datos de la empresa %s.")),
                                                {numero}),
                     danyada.isEmpty() ? mtInformation : mtWarning, mbOK, bdAceptar);
            return;
        }
    }
    // In this mode no company is opened: year and number go into the options, from which
    // SeleccionaEmpresa reads them under these same names after the window closes.
    if (fBackEnd->NomesBuscar) {
        Opcions.fPosaValorOpcio(QStringLiteral("any"), ComboBoxExercicis->currentText().trimmed());
        Opcions.fPosaValorOpcio(QStringLiteral("numempresa"), numero);
        done(mrOk);
        return;
    }
    ObreEmpresa(fila);
}

void TZ72EMPLF::ObreEmpresa(int parFila)
{
    // Both outputs are filled by the validation and used from here on instead of the raw texts.
    // The pseudo row "NNNN" does not pass as a four-digit number, so it ends in the message.
    QString any, numero;
    // Only four-digit years and numbers ever name a database.
    if (!ValidaExercici(ComboBoxExercicis->currentText(), any)
        || !ValidaNumEmpresa(ReixaEmpreses->Cells(kColNumero, parFila), numero)) {
        Missatge(kMissatgeNoExisteix, QStringLiteral("No existe ninguna empresa con este número."), mtInformation,
                 mbOK, bdAceptar);
        EnfocaNumEmpresa();
        return;
    }
    // Stops the background reading first, so no batch of names is asked for while the current
    // company is being changed.
    AturaOmplidor();
    tZ72GLOB& glob = GLOB();
    glob.ObraEmpresa(any, numero, true, true);
    // Success is judged by the connection, since nothing is returned by the call. If it is not
    // connected, windows that depend on the company are closed before the company itself, and this
    // window stays open for another choice.
    if (glob.ThreadPrincipal->ConnexioEmpresa().Connected()) {
        done(mrOk);
        return;
    }
    glob.TancaFinestresDepenentsEmpresa();
    glob.TancaEmpresa(true);
}

// Goes from the check that changes nothing to the steps that do: data typed, leave to close the
// current company, closing it, check of the year, creation.
void TZ72EMPLF::CreaEmpresaNova()
{
    tZ72SeleccioEmpresa_B& b = *fBackEnd;
    const QString titolCrear = TextODefecte(kTitolCrear, QStringLiteral("Crear Empresa"));
    QString any, numero;
    // The rows of the grid are passed so that a number already listed for the year can be
    // recognised. The validation fills the year and number used further down.
    switch (b.ValidaNovaEmpresa(ComboBoxExercicis->currentText(), EditNumEmpresa->text(), FilesReixa(), any,
                                numero)) {
    case tZ72ValidacioNovaEmpresa::FaltenDades:
    case tZ72ValidacioNovaEmpresa::NoValida:
        Missatge(kMissatgeFaltenDades, QStringLiteral("Debe indicar el ejercicio y el número de la empresa."),
                 mtInformation, mbOK, bdAceptar, titolCrear);
        EnfocaNumEmpresa();
        return;
    case tZ72ValidacioNovaEmpresa::JaExisteix:
        Missatge(kMissatgeJaExisteix, QStringLiteral("Ya existe una empresa con este número en el ejercicio."),
                 mtInformation, mbOK, bdAceptar, titolCrear);
        EnfocaNumEmpresa();
        return;
    case tZ72ValidacioNovaEmpresa::Valida:
        break;
    }
    tZ72GLOB& glob = GLOB();
    // Taken while the current company is still open, because the user's group is needed by the new
    // company after this one has been closed. Without the hook a default group name is used.
    fAntDretAcces = glob.OnDonaGrupAccesUsuari ? glob.OnDonaGrupAccesUsuari() : QStringLiteral("Predeterminado");
    // A refusal here stops the creation before anything has been closed.
    if (!glob.PotTancarEmpresa())
        return;
    glob.TancaEmpresa(true);
    // The year is checked with the previous company already closed, so the two early exits below
    // leave none open.
    switch (b.ComprovaExerciciNovaEmpresa(any)) {
    case tZ72ExerciciNovaEmpresa::MassaAntic:
        Missatge(kMissatgeExerciciAntic, QStringLiteral("No se pueden crear empresas de ejercicios anteriores a 2016."),
                 mtInformation, mbOK, bdAceptar, titolCrear);
        return;
    case tZ72ExerciciNovaEmpresa::AltraRevisio:
        // The main window is told by a posted message, which is handled after this window has been
        // cancelled. Year and number travel as integers: "0012" arrives as 12, so leading zeros
        // have to be put back by whoever needs them.
        glob.PostaMissatgePrincipal(WM_ExerciciAltraRevisio, TextAEnter(any), TextAEnter(numero));
        done(mrCancel);
        return;
    case tZ72ExerciciNovaEmpresa::Valid:
        break;
    }
    AturaOmplidor();
    // The function captures local variables by reference, so it has to finish before this method
    // returns; it must not be put off or left running.
    ExecutaOperacioEnProces(kTitolCrear, kTextEspereu, false,
                            [&] { glob.CreaEmpresa(any, numero, fAntDretAcces); });
    done(mrOk);
}

// Finds the row, checks the right, asks for confirmation, closes the company if it is the open one
// and then deletes it. Each step can stop the process, and nothing is closed or deleted until the
// questions have been answered with Yes.
void TZ72EMPLF::BotoSUPClick()
{
    if (!EsCreacioEmpreses || !fBotoSUPActiu || fSUPBloquejat)
        return;
    int fila = -1;
    // With no number typed, the row under the cursor is the one to delete.
    if (EditNumEmpresa->text().trimmed().isEmpty()) {
        fila = ReixaEmpreses->RowCount() > 0 ? ReixaEmpreses->Row() : -1;
    } else {
        fila = FilaNumeroEscrit();
        // A number that is not in the list is cleared and nothing is deleted; it must not fall
        // back to the row under the cursor on this click.
        if (fila < 0)
            EditNumEmpresa->clear();
    }
    if (fila < 0 || fila >= ReixaEmpreses->RowCount())
        return;
    const QString numero = ReixaEmpreses->Cells(kColNumero, fila).trimmed();
    const QString nom = ReixaEmpreses->Cells(kColNom, fila).trimmed();
    const QString any = ComboBoxExercicis->currentText().trimmed();
    // The company in use is named as such: deleting it also closes it.
    const bool oberta = fBackEnd->EsEmpresaOberta(any, numero);
    // Another company is deleted only by a user with the right of deleting companies in it.
    if (!oberta && NivellAccesEnEmpresa(any, numero, kOperacioEsborrarEmpresa) == AcNingun) {
        Missatge(kMissatgeSenseDret, QStringLiteral("No tiene acceso a esa empresa."), mtInformation, mbOK, bdAceptar,
                 TextODefecte(kTitolEsborrar, QStringLiteral("Borrar Empresa")));
        return;
    }
    // Both texts take the number first and the year second, so a translation has to keep that
    // order of the two markers.
    const QString pregunta =
        OmpleMarcadors(oberta ? TextODefecte(kPreguntaEsborrarOberta,
                                    QStringLiteral("La empresa %s del ejercicio %s es la que está abierta ahora: se "
                                                   "cerrará y se perderán todos sus datos. ¿Desea borrarla?"))
                     : TextODefecte(kPreguntaEsborrar, QStringLiteral("¿Desea borrar la empresa %s del ejercicio %s? "
                                                                      "Se perderán todos sus datos.")),
              {FormataNumEmpresa(numero), FormataExercici(any)});
    // No is the default button, and closing the question in some other way than Yes also keeps the
    // company.
    if (MostraMissatge(pregunta, mtConfirmation, mbYes | mbNo, 0, TextODefecte(kTitolPregunta, QStringLiteral("Pregunta")),
                       bdNo)
        != mrYes)
        return;
    // Without a duplicate to restore it from, the user confirms there is no other copy: No (the
    // default) keeps the company for a duplicate or a backup to be taken first.
    if ((OnDuplicatEmpresa ? OnDuplicatEmpresa(any, numero) : QString()).isEmpty()
        && MostraMissatge(OmpleMarcadors(TextODefecte(kPreguntaEsborrarSenseCopia,
                                             QStringLiteral("No hay ningún duplicado de la empresa %s del ejercicio %s. "
                                                            "Si no tiene otra copia de seguridad, no podrá recuperarla: "
                                                            "responda No y haga antes un duplicado o una copia de "
                                                            "seguridad. ¿Confirma que desea borrarla sin copia?")),
                                {FormataNumEmpresa(numero), FormataExercici(any)}),
                          mtWarning, mbYes | mbNo, 0, TextODefecte(kTitolEsborrar, QStringLiteral("Borrar Empresa")), bdNo)
               != mrYes)
        return;
    tZ72GLOB& glob = GLOB();
    // The open company has to be closed before its database can go. PotTancarEmpresa may still
    // refuse, and then nothing is deleted; dependent windows are closed before the company they
    // use.
    if (oberta) {
        if (!glob.PotTancarEmpresa())
            return;
        glob.TancaFinestresDepenentsEmpresa();
        glob.TancaEmpresa(true);
    }
    // Keeps the background reading from asking for this company's data while it is being deleted.
    AturaOmplidor();
    // On failure the row stays in the grid. If the driver gave a reason, it is added on a second
    // line under the general text.
    if (!fBackEnd->EsborraEmpresa(any, numero, nom)) {
        // Why, when the engine said: a company in use is told as such.
        const QString motiu = glob.ThreadPrincipal->DarrerErrorDriver().trimmed();
        Missatge(0, TextODefecte(kMissatgeNoEsborrada, QStringLiteral("No se ha podido borrar la empresa."))
                        + (motiu.isEmpty() ? QString() : u'\n' + motiu),
                 mtInformation, mbOK, bdAceptar, TextODefecte(kTitolEsborrar, QStringLiteral("Borrar Empresa")));
        return;
    }
    // Just this row is removed, without a reload, so the other rows keep the names and statuses
    // already read. Delete is disabled once the last row has gone.
    ReixaEmpreses->EsborraFiles(fila);
    EditNumEmpresa->clear();
    fBotoSUPActiu = ReixaEmpreses->RowCount() > 0;
    RefrescaBotonsSegonsPosicio();
}

void TZ72EMPLF::BotoF3Click()
{
    // No data disk to choose on this platform (see FormCreate): the button stays disabled.
}

void TZ72EMPLF::BotoF4Click()
{
    // The list is shown by a hook for the year the grid is loaded for; without the hook, the user
    // is told the option is not available.
    if (!fBotoF4Actiu)
        return;
    if (OnMostraLlistaEmpreses) {
        OnMostraLlistaEmpreses(fTextExercici);
        return;
    }
    Missatge(kMissatgeNoDisponible, QStringLiteral("Esta opción todavía no está disponible."), mtInformation, mbOK,
             bdAceptar);
}

void TZ72EMPLF::Boto2LinAClick()
{
    if (!fBoto2LinVisible)
        return;
    // The converter of the previous generation: the company it wrote is opened, which ends the choice.
    QString carpeta = GLOB().Programa2B();
    // Same substitution as in FormCreate, where the button was offered for this folder.
    if (GLOB().Programa() == QLatin1String("FYRMOLA"))
        carpeta = QStringLiteral("LQ");
    ConverteixEmpresaZ61(carpeta, -1, -1, -1, -1);
    // The conversion's result is seen in the connection: if no company is connected afterwards,
    // the window stays open.
    if (GLOB().ThreadPrincipal->ConnexioEmpresa().Connected())
        done(mrOk);
}

// --- Focus, keys and the year combo ---

void TZ72EMPLF::RetornaFocusNumEmpresa()
{
    // Answers the posted focus message, which may arrive when the window is hidden; the focus is
    // then left alone.
    if (!isVisible())
        return;
    EditNumEmpresa->setFocus(Qt::OtherFocusReason);
    // Restores what eventFilter saved when the field lost the focus. A length of 0 is just a caret
    // position, while a negative one means nothing was saved and the whole number is selected.
    if (fSeleccioLlargada >= 0)
        EditNumEmpresa->setSelection(fSeleccioInici, fSeleccioLlargada);
    else
        EditNumEmpresa->selectAll();
}

void TZ72EMPLF::ComboBoxExercicisExit()
{
    // Completes the typed year with the help of the work date, so a short form can be entered.
    const QString completat = CompletaExercici(ComboBoxExercicis->currentText(), GLOB().DataUsuari().date());
    const int i = ComboBoxExercicis->findText(completat);
    ComboBoxExercicis->blockSignals(true);
    // Choosing the list entry keeps the combo's index in step with its text. A year that is not in
    // the list is accepted too: just the edit text is set.
    if (i >= 0)
        ComboBoxExercicis->setCurrentIndex(i);
    ComboBoxExercicis->setEditText(completat);
    ComboBoxExercicis->blockSignals(false);
    // The grid is reloaded only for a different year; passing through the combo without changes
    // keeps the rows, their names and the cursor.
    if (completat != fTextExercici) {
        fTextExercici = completat;
        OmpleReixaEmpreses();
    }
}

// Sorts out the keys by where the focus is before the base class sees them. Setting Key to 0 marks
// a key as consumed, so the order of the blocks decides who gets it.
void TZ72EMPLF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    QWidget* enfocat = QApplication::focusWidget();
    // The focus is normally in the combo's inner line edit, so descendants count as the combo.
    const bool enCombo = enfocat && (enfocat == ComboBoxExercicis || ComboBoxExercicis->isAncestorOf(enfocat));
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    if (enCombo) {
        if (Key == Qt::Key_Delete) {
            // Delete edits the year: it never reaches the delete button from here.
            fSUPBloquejat = true;
            // The refresh disables the button while the base class handles the key, and the one
            // after it restores the state that fBotoSUPActiu calls for.
            RefrescaBotonsSegonsPosicio();
            TZ72TRAREspecialF::FormKeyDown(Key, Shift);
            fSUPBloquejat = false;
            RefrescaBotonsSegonsPosicio();
            return;
        }
        // Enter completes the year, reloads the grid if it changed and moves on to the number,
        // instead of accepting the window.
        if (enter) {
            Key = 0;
            ComboBoxExercicisExit();
            EnfocaNumEmpresa();
            return;
        }
    }
    // Backspace also walks back through the window: from the accept button to the number, and from
    // the number to the year.
    if (!enCombo && Key == Qt::Key_Backspace) {
        if (enfocat == BotoINT) {
            Key = 0;
            EnfocaNumEmpresa();
            return;
        }
        if (enfocat == EditNumEmpresa) {
            // It leaves the number when there is nothing to erase before the caret or when the
            // whole text is selected. With "0012" and the caret after the 1, it just erases the 1.
            // A disabled year combo cannot be reached, so the key then stays in the field.
            const bool alInici = EditNumEmpresa->cursorPosition() == 0 && !EditNumEmpresa->hasSelectedText();
            const bool tot = EditNumEmpresa->hasSelectedText()
                             && EditNumEmpresa->selectedText() == EditNumEmpresa->text();
            if ((alInici || tot) && ComboBoxExercicis->isEnabled()) {
                Key = 0;
                ComboBoxExercicis->setFocus(Qt::BacktabFocusReason);
                ComboBoxExercicis->lineEdit()->selectAll();
            }
            // Otherwise an ordinary backspace inside the number.
            return;
        }
    }
    const bool teclaReixa =
        Key == Qt::Key_PageUp || Key == Qt::Key_PageDown || Key == Qt::Key_Up || Key == Qt::Key_Down;
    // Movement keys are passed to the grid from wherever the focus is, so the row can be changed
    // while in the number field. The combo is left out because it uses these keys for its own
    // list, and combinations with modifiers go to the base class.
    if (teclaReixa && !enCombo && Shift == Qt::NoModifier && ReixaEmpreses->RowCount() > 0) {
        ReixaEmpreses->SimulaKeyDown(Key, Shift);
        Key = 0;
        return;
    }
    TZ72TRAREspecialF::FormKeyDown(Key, Shift);
    // The base class may have consumed the key; going on would make one Enter act twice.
    if (Key == 0)
        return;
    if (enfocat && (enfocat == ReixaEmpreses || ReixaEmpreses->isAncestorOf(enfocat)))
        return;
    // Enter accepts from the other controls, but not from the number field, the grid or the year,
    // which the conditions leave out.
    if (enter && enfocat != EditNumEmpresa && !enCombo) {
        Key = 0;
        BotoINT->click();
    }
}

// Receives the focus message posted by FormCreate, the grid and the year combo; everything else
// goes to the base class.
bool TZ72EMPLF::event(QEvent* e)
{
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_RetornaFocusNumEmpresa)) {
        RetornaFocusNumEmpresa();
        return true;
    }
    return TZ72TRAREspecialF::event(e);
}

bool TZ72EMPLF::eventFilter(QObject* watched, QEvent* e)
{
    // The filter sees the application's events from the window's construction on.
    if (!ComboBoxExercicis || !EditNumEmpresa)
        return TZ72TRAREspecialF::eventFilter(watched, e);
    const bool combo = watched == ComboBoxExercicis || watched == ComboBoxExercicis->lineEdit();
    if (combo && e->type() == QEvent::KeyPress) {
        // A letter such as "a" is swallowed here and does not reach the combo. Backspace and
        // control combinations give a non-printable character or no text, so they pass.
        auto* ke = static_cast<QKeyEvent*>(e);
        const QString text = ke->text();
        // Only digits (and the editing keys, which carry no printable text) are typed.
        if (!text.isEmpty() && text.at(0).isPrint() && !NomesDigits(text))
            return true;
    }
    if (combo && e->type() == QEvent::FocusOut) {
        const auto motiu = static_cast<QFocusEvent*>(e)->reason();
        // Opening the drop-down list or switching to another window is not leaving the year.
        // Completing it then would change the text, and perhaps reload the grid, halfway through
        // the edit.
        if (motiu != Qt::PopupFocusReason && motiu != Qt::ActiveWindowFocusReason)
            ComboBoxExercicisExit();
    }
    if (watched == EditNumEmpresa && e->type() == QEvent::FocusOut) {
        // The filter runs before the field handles the event, so the selection is still there to
        // be saved. Without a selection selectionStart gives -1, and the caret is kept with length
        // 0: in "0012" with the caret after the second digit, that is start 2 and length 0.
        fSeleccioInici = EditNumEmpresa->selectionStart();
        fSeleccioLlargada = EditNumEmpresa->selectedText().size();
        if (fSeleccioInici < 0) {
            fSeleccioInici = EditNumEmpresa->cursorPosition();
            fSeleccioLlargada = 0;
        }
    }
    return TZ72TRAREspecialF::eventFilter(watched, e);
}

// --- Openers ---

void MostraSeleccioEmpresa(const QString& parServidor, bool parCreacio)
{
    // The same operation is used for checking the right and for opening the window. Without the
    // right, the function returns before the window is created.
    if (!ComprovaDretOperacio(parCreacio ? OperacioCreacioEmpreses : OperacioSeleccioEmpresa))
        return;
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("servidor"), parServidor);
    opcions.fPosaValorOpcio(QStringLiteral("mostrartransformarZ61"), QStringLiteral("S"));
    opcions.fPosaValorOpcio(QStringLiteral("nomesbuscar"), QStringLiteral("N"));
    MostraFinestraModalAmbOpcions<TZ72EMPLF>(parCreacio ? OperacioCreacioEmpreses : OperacioSeleccioEmpresa, opcions);
}

// Opens the window just to choose. Year and number are both input and output: they give the
// initial values, and on return hold the choice. If the window is not accepted they become 0 and
// empty, so a caller that wants its previous values must keep a copy.
int SeleccionaEmpresa(const QString& parServidor, bool parMostrarNNNN, bool parPermetCanviarAny,
                      bool parOcultarActiva, const QString& parPrograma2, bool parPermetCanviarDisc,
                      int& parExercici, QString& parNumEmpresa)
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("servidor"), parServidor);
    opcions.fPosaValorOpcio(QStringLiteral("any"), FormataExerciciEnter(parExercici));
    opcions.fPosaValorOpcio(QStringLiteral("programa2"), parPrograma2);
    // An empty number stays empty instead of being formatted, so it is not turned into the number
    // of a company.
    opcions.fPosaValorOpcio(QStringLiteral("numempresa"),
                            parNumEmpresa.trimmed().isEmpty() ? QString() : FormataNumEmpresa(parNumEmpresa.trimmed()));
    // The option is set just when it departs from the usual behaviour; left out, the back end
    // applies its own default. The same goes for the other conditional options below.
    if (parMostrarNNNN)
        opcions.fPosaValorOpcio(QStringLiteral("mostrarNNNN"), QStringLiteral("S"));
    opcions.fPosaValorOpcio(QStringLiteral("mostrartransformarZ61"), QStringLiteral("N"));
    opcions.fPosaValorOpcio(QStringLiteral("nomesbuscar"), QStringLiteral("S"));
    if (!parPermetCanviarAny)
        opcions.fPosaValorOpcio(QStringLiteral("permetcanviarany"), QStringLiteral("N"));
    if (parOcultarActiva)
        opcions.fPosaValorOpcio(QStringLiteral("ocultaractiva"), QStringLiteral("S"));
    opcions.fPosaValorOpcio(QStringLiteral("comprobarprograma"), QStringLiteral("N"));
    if (!parPermetCanviarDisc)
        opcions.fPosaValorOpcio(QStringLiteral("bloquejarunitat"), QStringLiteral("S"));
    const int resultat = MostraFinestraModalAmbOpcions<TZ72EMPLF>(OperacioSeleccioEmpresa, opcions);
    if (resultat == mrOk) {
        // These names are the ones ButtonINTClick writes before closing with mrOk. The year comes
        // back as an integer, the number as text so its leading zeros are kept.
        parExercici = TextAEnter(opcions.fBuscaValorOpcio(QStringLiteral("any")).toString());
        parNumEmpresa = opcions.fBuscaValorOpcio(QStringLiteral("numempresa")).toString();
    } else {
        parExercici = 0;
        parNumEmpresa.clear();
    }
    return resultat;
}

// Tells whether to offer the conversion button. The folder code is not used to find the converter;
// an empty one simply rules it out.
bool HiHaConvertidorEmpreses(const QString& parCodiCarpeta)
{
    if (!ExisteixGLOB() || parCodiCarpeta.trimmed().isEmpty())
        return false;
    tZ72GLOB& glob = GLOB();
    // Offered wherever the installation names a converter; one missing at that path is said on use.
    const QString configurat = ProgramaConversorZ61();
    if (configurat.isEmpty())
        return false;
    const QFileInfo convertidor(configurat);
    // For this program the converter is not offered if it is older than the installed executable.
    // Only the days are compared, so two files modified on the same day pass whatever the hour,
    // and if the executable is not there the age does not count.
    if (glob.Programa2() == QLatin1String("DQ")) {
        const QFileInfo wimblux(LocalPath(QStringLiteral("C:\\TOVRANE\\WIMBLUX.EXE")));
        if (wimblux.exists() && convertidor.lastModified().date() < wimblux.lastModified().date())
            return false;
    }
    return true;
}
