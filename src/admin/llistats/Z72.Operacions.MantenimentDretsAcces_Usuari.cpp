/*
 * Shows each user of the open company with an access group, saves the changed groups, and connects
 * the administration reports to the rest of the program. FormCreate asks BackEnd for the groups
 * and for one line per user, then turns those lines into grid rows. From then on the grid is the
 * working copy: saving and printing both rebuild their data from it. LListaUsuariNivells holds the
 * lines last loaded or saved, so that a save can tell whether anything changed.
 */
#include "Z72.Operacions.MantenimentDretsAcces_Usuari.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Llistes.Agenda.h"
#include "Z72.Llistes.DretsAcces_Usuari.h"
#include "Z72.Llistes.Empreses.h"
#include "Z72.Operacions.Agenda.h"
#include "Z72.Operacions.MantenimentDretsAcces_Usuari_B.h"
#include "Z72.Operacions.SeleccioEmpresa.h"
#include "Z72.TransZ61Z72.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace {
constexpr TColor ColorTitol = 0x00EA7500;
// Separates code, name and group inside one line; splitting, joining and comparing lines all
// depend on this same character.
const QChar Sep(1);
}  // namespace

TZ72DretsAccesUsuarimff::TZ72DretsAccesUsuarimff(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72DretsAccesUsuarimff"));
    setFixedWidth(715);
    setMinimumHeight(368);
    resize(715, 400);
    Titol2 = new QLabel(this);
    Titol2->setObjectName(QStringLiteral("Titol2"));
    Titol2->setAlignment(Qt::AlignCenter);
    Titol2->setFont(QFont(QStringLiteral("QuenterbolixFX8B"), 10));
    Titol2->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; background: %2; }")
                              .arg(QColorDeTColor(ColorTitol).name(), QColorDeTColor(DonaColorClar(ColorTitol)).name()));
    Reixa = new QTableWidget(0, 3, this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->verticalHeader()->setVisible(false);
    Reixa->verticalHeader()->setDefaultSectionSize(20);
    Reixa->setSelectionMode(QAbstractItemView::SingleSelection);
    Reixa->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: %1; }").arg(QColorDeTColor(ColorTitol).name()));
}

TZ72DretsAccesUsuarimff::~TZ72DretsAccesUsuarimff() = default;

// The order matters: BackEnd must exist before the two lists are read, and both lists must be
// filled before the rows are built, because each row's group is looked up in LlistaNivels.
void TZ72DretsAccesUsuarimff::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    setWindowTitle(TextIdiomaOReserva(1301, QStringLiteral("Acceso de los Usuarios")));
    if (Titol != nullptr)
        Titol->SetCaption(TextIdiomaOReserva(1300, QStringLiteral("Acceso de los Usuarios")));
    QString empresa;
    if (ExisteixGLOB() && GLOB().ThreadPrincipal)
        empresa = GLOB().ThreadPrincipal->NumEmpresa() + u' ' + GLOB().ThreadPrincipal->NomEmpresa();
    Titol2->setText(TextIdiomaOReserva(1305, QStringLiteral("Empresa %s")).replace(QLatin1String("%s"), empresa));
    BackEnd = new tZ72DretsAccesUsuarimf_B(this);
    BackEnd->ObteNivells(LlistaNivels);
    BackEnd->ObteNivellUsuaris(LListaUsuariNivells);
    Reixa->setHorizontalHeaderLabels({TextIdiomaOReserva(1302, QStringLiteral("Usuario")),
                                      TextIdiomaOReserva(1303, QStringLiteral("Nombre")),
                                      TextIdiomaOReserva(1304, QStringLiteral("Nivel de acceso"))});
    const QString predeterminat = TextIdiomaOReserva(1210, QStringLiteral("Predeterminado"));
    Reixa->setRowCount(int(LListaUsuariNivells.size()));
    for (int i = 0; i < LListaUsuariNivells.size(); ++i) {
        // A field missing from a short line comes out of value() as an empty string, so it gives a
        // blank cell and not an out-of-range access.
        const QStringList camps = LListaUsuariNivells.at(i).split(Sep);
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem(camps.value(c));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setBackground(QColorDeTColor(ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF));
            Reixa->setItem(i, c, item);
        }
        QString grup = camps.value(2);
        if (!LlistaNivels.contains(grup))
            grup = predeterminat;
        if (i == 0) {
            // The first row (a supervisor) keeps its group.
            auto* item = new QTableWidgetItem(grup);
            item->setFlags(Qt::ItemIsEnabled);
            item->setBackground(QColorDeTColor(ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF));
            Reixa->setItem(i, 2, item);
        } else {
            // The combo is a cell widget with no item behind it in column 2. GrupFila and
            // SetGrupFila rely on this to tell an editable row from the fixed first one.
            auto* combo = new QComboBox(Reixa);
            combo->addItems(LlistaNivels);
            combo->setCurrentText(grup);
            Reixa->setCellWidget(i, 2, combo);
        }
    }
    Reixa->setColumnWidth(0, Reixa->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
    Reixa->setColumnWidth(2, Reixa->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 28);
    Reixa->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoF4, &QAbstractButton::clicked, this, [this] { BotoF4Click(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] {
        // Row 1 is the first row with a combo. With a single user qMin gives row 0; with no rows
        // it gives -1, which matches no cell.
        Reixa->setCurrentCell(qMin(1, Reixa->rowCount() - 1), 2);
        Reixa->setFocus();
    });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] {
        if (BotoINT->isEnabled())
            BotoINT->setFocus();
    });
    // Passing no event lays out the title and the grid once without running the base handler.
    resizeEvent(nullptr);
    RefrescaBotonsSegonsPosicio();
}

// The grid fills the space down to 10 pixels above the confirm button: with the button at y 340,
// baix is 330 and the grid is 330 - 76 = 254 high. It never gets less than 60.
void TZ72DretsAccesUsuarimff::resizeEvent(QResizeEvent* e)
{
    if (e != nullptr)
        TZ72TRAREspecialF::resizeEvent(e);
    const int baix = BotoINT != nullptr ? BotoINT->y() - 10 : height() - 60;
    Titol2->setGeometry(20, 44, width() - 40, 24);
    Reixa->setGeometry(20, 76, width() - 40, qMax(60, baix - 76));
}

QString TZ72DretsAccesUsuarimff::GrupFila(int parFila) const
{
    if (auto* combo = qobject_cast<QComboBox*>(Reixa->cellWidget(parFila, 2)))
        return combo->currentText();
    const QTableWidgetItem* item = Reixa->item(parFila, 2);
    return item != nullptr ? item->text() : QString();
}

// Does nothing on the first row, which has no combo. The combos are not editable, so a text
// outside LlistaNivels leaves the current choice as it was.
void TZ72DretsAccesUsuarimff::SetGrupFila(int parFila, const QString& parGrup)
{
    if (auto* combo = qobject_cast<QComboBox*>(Reixa->cellWidget(parFila, 2)))
        combo->setCurrentText(parGrup);
}

// Uses the same field order as the lines BackEnd delivers, so the result can be compared directly
// with LListaUsuariNivells. Columns 0 and 1 must hold an item in every row, as FormCreate leaves
// them.
QStringList TZ72DretsAccesUsuarimff::LiniesReixa() const
{
    QStringList r;
    for (int i = 0; i < Reixa->rowCount(); ++i)
        r << Reixa->item(i, 0)->text() + Sep + Reixa->item(i, 1)->text() + Sep + GrupFila(i);
    return r;
}

// Compares the complete list but, once anything differs, sends the assignment of every row. On
// failure the compared lines stay as they were, so the next confirm tries to save again.
bool TZ72DretsAccesUsuarimff::Grava()
{
    const QStringList linies = LiniesReixa();
    if (linies == LListaUsuariNivells)
        return true;  // nothing changed: nothing is written
    QStringList assignacions;
    // Drops the middle field, the name: the fields ANA, Ana, Ventas become ANA, Ventas.
    for (const QString& l : linies)
        assignacions << l.section(Sep, 0, 0) + Sep + l.section(Sep, 2, 2);
    QString error;
    if (!BackEnd->GravaNivellUsuaris(assignacions, &error)) {
        MostraMissatge(error, mtError, mbOK, 0, windowTitle(), bdAceptar);
        return false;
    }
    // Moved forward only after a successful save, so confirming again without a change writes
    // nothing.
    LListaUsuariNivells = linies;
    return true;
}

void TZ72DretsAccesUsuarimff::BotoINTClick()
{
    if (Grava())
        done(mrOk);
}

// Passes the rows to the report as numbered options. They are read from the grid, so choices not
// yet saved are printed too.
tZ72Opcions TZ72DretsAccesUsuarimff::OpcionsInforme() const
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QString::fromLatin1(NomPreguntaNomDocument), QStringLiteral("Z72ACCUS01"));
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), TextIdiomaOReserva(1191, QStringLiteral("Acceso de los Usuarios")));
    o.fPosaValorOpcio(QStringLiteral("{PreviewBotonDefinirListaDesactivado}"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("NUMERO_USUARIOS"), Reixa->rowCount());
    // Option names count from 1 while rows count from 0: row 0 becomes "USUARIO 1".
    for (int i = 0; i < Reixa->rowCount(); ++i)
        o.fPosaValorOpcio(QStringLiteral("USUARIO %1").arg(i + 1), Reixa->item(i, 0)->text() + Sep + Reixa->item(i, 1)->text() +
                                                                       Sep + BackEnd->DonaNomAccesEnCastella(GrupFila(i)));
    return o;
}

void TZ72DretsAccesUsuarimff::BotoF4Click()
{
    MostraLlistat(ClasseLlista<tZ72LlistaDretsAcces_UsuariF>(), OperacioLlistaDretsAccesUsuari, 290, OpcionsInforme());
}

void TZ72DretsAccesUsuarimff::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    for (tControlsAModificar c : {tBotoINS, tBotoSUP, tBotoANT, tBotoSIG})
        m[c].pVisible = false;
    m[tBotoF2].pEnabled = false;
    m[tBotoF3].pEnabled = false;
    m[tBotoF4].pVisible = true;
    m[tBotoF4].pEnabled = true;
    m[tBotoF4].pTipusImatge = tBoto_F4_Fitxa;
    m[tBotoINT].pTag = 5024;
    // The two buttons mirror each other: INI works while the focus is on the confirm button, FIN
    // while it is anywhere else.
    const bool enfocat = BotoINT != nullptr && BotoINT->hasFocus();
    m[tBotoINI].pEnabled = enfocat;
    m[tBotoFIN].pEnabled = !enfocat;
}

// A Key of 0 means the key is already dealt with. The base class goes first, and the branches
// below set 0 themselves to stop further handling.
void TZ72DretsAccesUsuarimff::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TZ72TRAREspecialF::FormKeyDown(Key, Shift);
    if (Key == 0)
        return;
    const bool enfocat = BotoINT != nullptr && BotoINT->hasFocus();
    // Up from row 1 is swallowed so that the keyboard does not climb into the first row, whose
    // group is fixed.
    if (!enfocat && ((Key == Qt::Key_Up && Reixa->currentRow() == 1) || Key == Qt::Key_Left))
        Key = 0;
    else if (enfocat && Key == Qt::Key_Backspace) {
        Reixa->setCurrentCell(Reixa->rowCount() - 1, 2);
        Reixa->setFocus();
        Key = 0;
    }
}

void MostraDretsAccesUsuari()
{
    if (!ComprovaDretOperacio(OperacioDretsAccesUsuari))
        return;
    MostraFinestraModal<TZ72DretsAccesUsuarimff>(OperacioDretsAccesUsuari);
}

void InstallaLlistesAdministracio()
{
    RegistraClasseLlista(ClasseLlista<tZ72LlistaEmpresesF>());
    RegistraClasseLlista(ClasseLlista<tZ72LlistaDretsAcces_UsuariF>());
    RegistraClasseLlista(ClasseLlista<tZ72LlistaAgendaF>());
    // The notepad window tests this callback before printing and shows a "not available" message
    // while it is empty, so this assignment is what makes its printing work.
    TZ72AgendaF::OnImprimeixAgenda = [](const QString& text) {
        tZ72LlistaAgendaF::ImprimeixAgenda(tZ72LlistaAgendaF::OpcionsText(text));
    };
    TZ72EMPLF::OnMostraLlistaEmpreses = [](const QString& exercici) {
        MostraLlistaEmpreses(OperacioLlistaEmpresesSeleccio, exercici);
    };
    // After a company conversion the open report-list window reads its reports again, with the
    // defaults of the company now open.
    OnConversioZ61RefrescaLlistats = [] {
        if (TZ72LLISTF* f = TZ72LLISTF::Finestra())
            f->CarregaTitoliReixes(true);
    };
}
