/*
 * Edits the special prices of a customer, a supplier or a customer's group in a grid of six
 * columns, and stores the rows together as one set. Part() tells whose prices are on show, so
 * loading and saving share one path for the three. The position in fPosicio governs the window: a
 * grid column while editing, or the buttons while at rest, and the same button acts differently in
 * each. Rows are checked cell by cell, then line by line, then again on saving. What ends up
 * stored is reported to the caller through the window's options.
 */
#include "KD.Llistes.Articles.h"
#include "KD.Tractaments.KDARPE.h"

#include "KD.Defs.Funcions.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Arrenca.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QLabel>

namespace {

constexpr int kColorProveidors = 234;  // red 234, green 0, blue 0
constexpr int kTitol = 33250;
constexpr int kTitolGrup = 33251;

// Null before the global data exists, so callers test the result before using it.
tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }
QString Text(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }

}  // namespace

void RegistraClassesPortapapersKDAPE()
{
    // A static initialised by a lambda runs once per process, so the constructor can call this for
    // each window without registering the classes again.
    static const bool fet = [] {
        RegistraClasseClipboard<TDadesClipBoardKDAPE>();
        RegistraClasseClipboard<TDadesClipBoardKDAPELin>();
        return true;
    }();
    Q_UNUSED(fet);
}

TKDARPE::TKDARPE(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDARPE"));
    RegistraClassesPortapapersKDAPE();
    fTipus = Opcions.fBuscaValorOpcio(QStringLiteral("Tipus")).toString().trimmed().toUpper();
    // Whatever is not "C" is handled as a supplier, here and in Part().
    const bool client = fTipus == QLatin1String("C");
    fNumero = Opcions.fBuscaValorOpcio(client ? QStringLiteral("NumeroClient") : QStringLiteral("NumeroProveidor"))
                  .toString()
                  .trimmed()
                  .toInt();
    fNom = Opcions.fBuscaValorOpcio(client ? QStringLiteral("NomClient") : QStringLiteral("NomProveidor")).toString().trimmed();
    // Suppliers get no group, and the empty string is what hides the group button and blocks
    // SetModusGrup.
    fGrup = client ? Opcions.fBuscaValorOpcio(QStringLiteral("Grup")).toString().trimmed() : QString();
    const int repeticio = Opcions.fBuscaValorOpcio(QStringLiteral("Error_Repeticion")).toInt();
    // A positive text number from the caller replaces the default message for repeated rows.
    // ReixaValidaLinea also uses the value to recognise that error.
    fErrorRepeticio = repeticio > 0 ? repeticio : (client ? TextErrorRepeticioClient : 30548);
    fTag = client ? TextTitolClients : 30500;
    fColor = client ? ColorMarcsClients : kColorProveidors;

    NumeroNomCliPro = new QWidget(this);
    NumeroNomCliPro->setObjectName(QStringLiteral("NumeroNomCliPro"));
    NumeroNomCliPro->setGeometry(16, 46, 680, 48);
    Numero = new QLabel(NumeroNomCliPro);
    Numero->setObjectName(QStringLiteral("Numero"));
    Numero->setGeometry(6, 4, 671, 20);
    Concepte = new QLabel(NumeroNomCliPro);
    Concepte->setObjectName(QStringLiteral("Concepte"));
    Concepte->setGeometry(6, 24, 671, 20);

    Reixa = new tZ72StringGrid(this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->setGeometry(16, 102, 680, 300);
    Reixa->SetOpcions(Reixa->Opcions() | toGrid_PermetCreixer | toGrid_PermetInsertar | toGrid_PermetSelect
                      | toGrid_MultiSelect);
    Reixa->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int col, int fila, tZ72GridPropietatsCelda& p) {
        p = ReixaObtePropietatsCelda(col, fila);
    };
    Reixa->OnValidaCell = [this](tZ72StringGrid*, int col, int fila, QString& text, bool missatges) {
        return ReixaValidaCell(col, fila, text, missatges);
    };
    Reixa->OnValidaLinea = [this](tZ72StringGrid*, int fila, bool missatges) { return ReixaValidaLinea(fila, missatges); };
    // Moving in the grid sets the position to the column, unless the grid is being filled.
    Reixa->OnCellSelect = [this](tZ72GridAbstracte*, int, int) {
        // The cast works because the position values for the columns equal the column numbers,
        // with poARPE_Botons above them. While the window rests on the buttons a selected cell
        // does not change the position; entering the grid does, through OnEnter.
        if (!fOmplint && fPosicio != poARPE_Botons && Reixa->Col() >= 0 && Reixa->Col() < poARPE_Botons)
            SetPosicio(tKDARPEPosicio(Reixa->Col()));
    };
    Reixa->OnEnter = [this](tZ72StringGrid*) {
        if (!fOmplint && Reixa->Col() >= 0 && Reixa->Col() < poARPE_Botons)
            SetPosicio(tKDARPEPosicio(Reixa->Col()));
    };
    // The six columns match the positions from key to discount. Loops over the cells elsewhere use
    // the literal 6, so a new column must be added there too.
    Reixa->SetColCount(6);
    Reixa->SetRowCount(1);

    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoINS, &QAbstractButton::clicked, this, [this] { BotoINSClick(); });
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { BotoSUPClick(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    connect(BotoF3, &QAbstractButton::clicked, this, [this] { BotoF3Click(); });
}

// Group mode is tested first because the type is still "C" while the group's prices are on show.
tKDPartPreusEspecials TKDARPE::Part() const
{
    if (fModusGrup)
        return {tKDPartPreusEspecials::Grup, fGrup.toInt()};
    if (fTipus == QLatin1String("C"))
        return {tKDPartPreusEspecials::Client, fNumero};
    return {tKDPartPreusEspecials::Proveidor, fNumero};
}

// Blank rows are included, so an index in the result is also the row in the grid. ReixaValidaLinea
// depends on that when it passes its row number along.
QList<tKDFilaPreuEspecial> TKDARPE::Files() const
{
    QList<tKDFilaPreuEspecial> r;
    for (int i = 0; i < Reixa->RowCount(); ++i) {
        QStringList c;
        for (int j = 0; j < 6; ++j)
            c << Reixa->Cells(j, i);
        r.append(tKDFilaPreuEspecial::DeCells(c));
    }
    return r;
}

void TKDARPE::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    // The width is fixed and the height is at least 480, which leaves the grid 310 pixels high in
    // the smallest case.
    resize(726, qMax(height(), 480));
    Reixa->setGeometry(16, 102, 694, height() - 170);
    NumeroNomCliPro->setAttribute(Qt::WA_StyledBackground, true);
    // Selecting by object name keeps the border and background off the labels inside the box.
    NumeroNomCliPro->setStyleSheet(QStringLiteral("QWidget#NumeroNomCliPro { border: 1px solid %1; background: %2; }")
                                       .arg(QColorDeTColor(fColor).name(), QColorDeTColor(DonaColorClar(fColor)).name()));
    QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
    font.setBold(true);
    Numero->setFont(font);
    Concepte->setFont(font);
    QPalette p = Titol->palette();
    p.setColor(QPalette::WindowText, QColorDeTColor(fColor));
    Titol->setPalette(p);
    Reixa->SetColor(fColor);
    CarregaIdioma();
    CarregaPreusEspecials();
    // Used as a plain yes or no here: tePreuAmbdos stands for a group with prices, and
    // PreparaModificacions just compares it with tePreuCap.
    if (fTipus == QLatin1String("C") && !fGrup.isEmpty() && Principal())
        fHiHaPreusEspecialsGrup =
            GrupTePreusEspecials(Principal()->ConnexioEmpresa(), fGrup.toInt()) ? tePreuAmbdos : tePreuCap;
    // Moving in the grid can set the position to a column, so the window is put on the buttons
    // after it.
    Reixa->Posiciona(0, 0);
    SetPosicio(poARPE_Botons);
    BotoINT->setFocus();
}

void TKDARPE::CarregaIdioma()
{
    TZ72TRAREspecialF::CarregaIdioma();
    const bool client = fTipus == QLatin1String("C");
    setWindowTitle(Text(fTag, client ? "Fichero de Clientes" : "Fichero de Proveedores"));
    Numero->setText((client ? Text(33256, "Cliente") : Text(33255, "Proveedor")) + QStringLiteral("  ")
                    + QString::number(fNumero));
    Concepte->setText(fNom);
    ActualitzaTitol();
}

// The box with the customer's number and name is hidden in group mode, since the prices shown then
// belong to the group named in the title.
void TKDARPE::ActualitzaTitol()
{
    if (fModusGrup)
        Titol->setText(Text(kTitolGrup, "Precios Especiales del Grupo") + QStringLiteral("  ") + fGrup);
    else
        Titol->setText(Text(kTitol, "Precios Especiales"));
    Titol->adjustSize();
    NumeroNomCliPro->setVisible(!fModusGrup);
}

// Shows a catalogue text with an optional argument. If the catalogue gives nothing, or just the
// number back, the argument is the whole message. Otherwise it replaces "%s" or is added at the
// end: "Falta %s" and "Falta" both give "Falta A12" for A12. Yes/no questions asked through here
// have Yes as the default button.
int TKDARPE::Missatge(int parText, int parTipus, int parBotons, const QString& parArgument)
{
    QString text = Text(parText, "");
    if (text.isEmpty() || text == QString::number(parText))
        text = parArgument;
    else if (!parArgument.isEmpty())
        text = text.contains(QLatin1String("%s")) ? QString(text).replace(QLatin1String("%s"), parArgument)
                                                  : text + u' ' + parArgument;
    return MostraMissatge(text, parTipus, parBotons, 0, windowTitle(), parBotons == (mbYes | mbNo) ? bdSi : bdAceptar);
}

// Refreshes the buttons along with the position. Code that assigns fPosicio directly skips that
// and has to refresh them itself when they matter.
void TKDARPE::SetPosicio(tKDARPEPosicio parPosicio)
{
    fPosicio = parPosicio;
    RefrescaBotonsSegonsPosicio();
}

// Describes a cell from its column and from the key of its row. A section row (S) takes a numeric
// code of three digits and a discount, but no price; other keys, blank included, get the article
// layout. A row below zero has no key and is treated the same way.
tZ72GridPropietatsCelda TKDARPE::ReixaObtePropietatsCelda(int parCol, int parRow)
{
    tZ72GridPropietatsCelda p;
    p.Inicialitza(Reixa);
    const bool modificar = TeDretModificar();
    const QString clau = parRow >= 0 ? Reixa->Cells(0, parRow).trimmed().toUpper() : QString();
    const bool article = clau != QLatin1String("S");
    p.Visible = true;
    p.Enabled = true;
    p.Editable = modificar;
    switch (parCol) {
    case poARPE_Clau:
        p.TitolText = Text(33260, "C");
        p.Longitud = 1;
        p.EditorMajuscules = true;
        p.AmpladaPixelsForcada = 30;
        p.Alineacio = tZ72alcCentrat;
        break;
    case poARPE_ArtSec:
        p.TitolText = Text(33261, "Art./Sec.");
        p.AmpladaPixelsForcada = 109;
        p.Formatat = false;
        if (clau == QLatin1String("S")) {
            p.Tipus = tNumericPositiu;
            p.Longitud = 3;
            p.Decimals = 0;
            p.Alineacio = tZ72alcDreta;
        } else {
            p.Tipus = tCaracter;
            p.Longitud = 13;
            p.EditorMajuscules = true;
            p.Alineacio = tZ72alcEsquerra;
        }
        break;
    case poARPE_Descripcio:
        p.TitolText = Text(33262, "Descripción");
        p.Longitud = 30;
        p.Editable = false;
        // The automatic advance does not stop at this column, which is filled from the lookup and
        // cannot be typed in.
        p.PararEnAutoIncrementa = tpaa_No;
        break;
    case poARPE_Referencia:
        p.TitolText = Text(33263, "Referencia");
        p.Longitud = 16;
        p.AmpladaPixelsForcada = 133;
        // The reference can be typed just on a supplier's article rows; for a customer it shows
        // what the lookup found.
        p.Editable = modificar && article && fTipus == QLatin1String("P");
        if (!p.Editable)
            p.PararEnAutoIncrementa = tpaa_No;
        break;
    case poARPE_PreuUnitari:
        p.TitolText = Text(33264, "Precio");
        p.Tipus = tNumeric;
        p.Longitud = 12;
        p.Decimals = Principal() ? DonaDecimalsPreu(Principal()) : 2;
        p.PintarZero = false;
        p.AmpladaPixelsForcada = 102;
        p.Editable = modificar && article;
        if (!p.Editable)
            p.PararEnAutoIncrementa = tpaa_No;
        break;
    case poARPE_Descompte:
        p.TitolText = Text(33265, "% Dto.");
        p.Tipus = tNumericPositiu;
        p.Longitud = 2;
        p.Decimals = 0;
        p.PintarZero = false;
        p.AmpladaAutomatica = true;
        break;
    default: break;
    }
    const tZ72GLOB* g = ExisteixGLOB() ? &GLOB() : nullptr;
    // Depends on the final value of Editable, so it must stay after the switch. The fixed colours
    // serve when there is no global data.
    p.ColorFons = p.Editable ? (g ? g->EdicioFonsColor : 0xFFFFFF) : (g ? g->InactiuFonsColor : 0xE1FFFF);
    return p;
}

// Returns false to refuse the text, and may rewrite parText with the accepted form. It also
// changes other cells of the row: a code brings its description and reference, and a changed key
// empties the rest.
bool TKDARPE::ReixaValidaCell(int parCol, int parRow, QString& parText, bool parMissatges)
{
    if (parCol == poARPE_ArtSec && !parText.trimmed().isEmpty()) {
        // A code typed without a key is taken as an article, so the common case needs no key.
        if (Reixa->Cells(0, parRow).trimmed().isEmpty())
            Reixa->SetCells(0, parRow, QStringLiteral("A"));
        const QString clau = Reixa->Cells(0, parRow).trimmed().toUpper();
        QString codi, descripcio, referencia;
        tZ72DadesDeThread* t = Principal();
        bool trobat = t && BuscaArticleSeccio(t->ConnexioEmpresa(), clau, parText, codi, descripcio, referencia);
        if (!trobat && parMissatges && t) {
            // Not found: the search of articles (or sections) offers one.
            TZ72FinestraBuscar* busca = CreaFinestraBuscar();
            busca->Taules = {clau == QLatin1String("S") ? QStringLiteral("KDSEC") : QStringLiteral("KDART")};
            const int r = busca->MostraFinestra(QString(), QString());
            const QString triat = r == BuscarResultatOK ? busca->ValorResultat().trimmed() : QString();
            // The chosen value is copied before the search window is released.
            busca->Allibera();
            // The choice goes through the same lookup as typed text, which is what supplies the
            // code, description and reference written below.
            trobat = !triat.isEmpty() && BuscaArticleSeccio(t->ConnexioEmpresa(), clau, triat, codi, descripcio, referencia);
        }
        if (!trobat) {
            // Clears what belonged to the previous code, so that it does not stand beside one that
            // was refused.
            Reixa->SetCells(2, parRow, QString());
            Reixa->SetCells(3, parRow, QString());
            return false;
        }
        parText = codi;
        Reixa->SetCells(2, parRow, descripcio);
        // For a section the reference cell is left untouched.
        if (clau != QLatin1String("S"))
            Reixa->SetCells(3, parRow, referencia);
        return true;
    }
    if (parCol == poARPE_Clau) {
        const QString clau = parText.trimmed().toUpper();
        bool filaBuida = true;
        for (int c = 1; c < 6; ++c)
            if (!Reixa->Cells(c, parRow).trimmed().isEmpty())
                filaBuida = false;
        // A wholly blank row may stay blank when the user is on the buttons or the key column, or
        // while rows are being pasted. Otherwise a key is required.
        if (clau.isEmpty() && filaBuida && (fPosicio == poARPE_Botons || fPosicio == poARPE_Clau || fCopyAPegar))
            return true;
        if (clau != QLatin1String("A") && clau != QLatin1String("S")) {
            fPosicio = poARPE_Clau;
            if (!clau.isEmpty()) {
                if (parMissatges)
                    MostraMissatge(Text(TextClauNoValida, "La clave debe ser A (artículo) o S (sección)."), mtWarning, mbOK,
                                   0, Text(kTitol, "Precios Especiales"), bdAceptar);
            } else {
                Reixa->SetCells(0, parRow, QString());
            }
            return false;
        }
        parText = clau;
        // The cell still holds the old key at this point, so the comparison detects a change.
        // Going from A to S empties the other five cells, because an article code means nothing as
        // a section; typing "a" over "A" keeps them.
        if (clau != Reixa->Cells(0, parRow).trimmed().toUpper())
            for (int c = 1; c < 6; ++c)
                Reixa->SetCells(c, parRow, QString());
    }
    return true;
}

bool TKDARPE::ReixaValidaLinea(int parRow, bool parMissatges)
{
    // The whole set is passed, not just the row, because a repeated code can be found only against
    // the other rows.
    const int text = ValidaFilaPreuEspecial(Files(), parRow, fErrorRepeticio);
    if (text == 0)
        return true;
    // Just the repetition gets a message here. Other faults are refused silently, with the cursor
    // taken back to the key column.
    if (text == fErrorRepeticio && parMissatges)
        Missatge(fErrorRepeticio, mtError, mbOK);
    Reixa->SetCol(0);
    return false;
}

void TKDARPE::PosaFiles(const QList<tKDFilaPreuEspecial>& parFiles)
{
    // Keeps the grid callbacks from changing the position while the cells are filled by code.
    fOmplint = true;
    Reixa->BeginUpdate();
    // At least one row is kept so that there is somewhere to type. An empty list therefore leaves
    // a single blank row, which is why row 0 is cleared first.
    Reixa->SetRowCount(qMax<int>(1, parFiles.size()));
    for (int c = 0; c < 6; ++c)
        Reixa->SetCells(c, 0, QString());
    for (int i = 0; i < parFiles.size(); ++i) {
        const QStringList cells = parFiles.at(i).Cells();
        for (int c = 0; c < 6; ++c)
            Reixa->SetCells(c, i, cells.at(c));
    }
    Reixa->EndUpdate();
    // Filling by code is not an edit by the user, so the mark is removed once the rows are in
    // place.
    Reixa->UsuariHaModificat = false;
    fOmplint = false;
}

bool TKDARPE::CarregaPreusEspecials()
{
    tZ72DadesDeThread* t = Principal();
    if (!t)
        return false;
    try {
        PosaFiles(CarregaPreusEspecialsPart(t->ConnexioEmpresa(), Part(), DonaDecimalsPreu(t)));
        return true;
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtError, mbOK, 0, windowTitle(), bdAceptar);
        // Empties the grid after a failed read, so that the rows of the party shown before do not
        // remain under the new title.
        PosaFiles({});
        return false;
    }
}

// Recomputes from the database, not from the grid, whether there are special prices, and leaves
// the answer in the HiHaPreusEspecials option. For a supplier the number of decimals passed makes
// no difference, since just the emptiness of the list is looked at.
void TKDARPE::ActualitzaResultat()
{
    tZ72DadesDeThread* t = Principal();
    if (!t)
        return;
    tKDARPETipusPreusEspecialsCLIPRO r = tePreuCap;
    try {
        if (fTipus == QLatin1String("C"))
            r = HiHaPreusEspecials(*t, fNumero, fGrup);
        else
            r = CarregaPreusEspecialsPart(t->ConnexioEmpresa(), {tKDPartPreusEspecials::Proveidor, fNumero}, 2).isEmpty()
                    ? tePreuCap
                    : tePreuClient;
        if (!fGrup.isEmpty())
            fHiHaPreusEspecialsGrup = GrupTePreusEspecials(t->ConnexioEmpresa(), fGrup.toInt()) ? tePreuAmbdos : tePreuCap;
    } catch (const Exception& e) {
        // What is stored could not be read: the caller keeps what it knew, and the user is told.
        MostraMissatge(e.message(), mtError, mbOK, 0, windowTitle(), bdAceptar);
        return;
    }
    Opcions.fPosaValorOpcio(QStringLiteral("HiHaPreusEspecials"), int(r));
}

// Hands the complete content of the grid to the store for the current party. A failure comes in
// two forms: a text number with the value concerned, or a plain error message.
bool TKDARPE::GravaPreusEspecials()
{
    tZ72DadesDeThread* t = Principal();
    if (!t)
        return false;
    QString error;
    int textFalta = 0;
    QString valorFalta;
    const bool ok = GravaPreusEspecialsPart(t->ConnexioEmpresa(), Part(), Files(), &error, &textFalta, &valorFalta);
    if (!ok) {
        if (textFalta != 0) {
            // Takes the position back to the key column, so that the window stays in editing and
            // the user can correct the row. With a plain error the position is left as the caller
            // set it.
            fPosicio = poARPE_Clau;
            Missatge(textFalta, mtInformation, mbOK, valorFalta);
        } else {
            MostraMissatge(error, mtError, mbOK, 0, windowTitle(), bdAceptar);
        }
    } else {
        // Reset on success alone, so after a failed save the grid still counts as modified.
        Reixa->UsuariHaModificat = false;
    }
    // What is stored now, whatever happened.
    ActualitzaResultat();
    return ok;
}

// Pasting needs a blank current row, a position inside the grid, no selected rows and the right
// format in the clipboard. PreparaModificacions and BotoINSClick both ask this method, so the
// picture on the button agrees with what a click does.
bool TKDARPE::PotPegar()
{
    const int fila = Reixa->Row();
    return Reixa->RowCount() > 0 && fila >= 0 && Reixa->EstaFilaBuida(fila) && fPosicio != poARPE_Botons
           && Reixa->NumFilesSeleccionades() == 0 && tZ72Clipboard::ClipboardTeFormat(FormatPortapapersKDAPE);
}

void TKDARPE::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    const bool modificar = TeDretModificar();
    const bool botons = fPosicio == poARPE_Botons;
    const bool seleccio = Reixa && Reixa->NumFilesSeleccionades() > 0;

    m[tBoto2LinA].pVisible = !fGrup.isEmpty();
    m[tBoto2LinA].pEnabled = botons;
    m[tBoto2LinA].pTag = 0;
    // The mark tells, before switching, that the group has prices; it is not shown in group mode.
    m[tBoto2LinA].pTresPuntsSotaCaptionLlGranABoto2Lin = !fModusGrup && fHiHaPreusEspecialsGrup != tePreuCap;
    for (const auto b : {tBoto2LinB, tBoto2LinC, tBoto2LinD, tBotoF2, tBotoF4, tBotoANT, tBotoSIG})
        m[b].pVisible = false;
    m[tBotoF1].pVisible = true;
    m[tBotoF3].pVisible = true;
    m[tBotoF3].pEnabled = fPosicio == poARPE_ArtSec && modificar;
    m[tBotoF3].pF3BuscarATaulaEnllacF2 = false;

    m[tBotoINS].pVisible = true;
    if (PotPegar()) {
        m[tBotoINS].pTipusImatge = 38;
        m[tBotoINS].pTag = 19303;
        m[tBotoINS].pEnabled = fPosicio == poARPE_Clau && modificar;
    } else {
        m[tBotoINS].pTipusImatge = 37;
        m[tBotoINS].pTag = seleccio ? 19301 : 19302;
        // From the buttons the whole grid is copied. Inside it there must be a selection,
        // otherwise the button is disabled.
        m[tBotoINS].pEnabled = modificar && (seleccio || botons);
    }
    m[tBotoSUP].pVisible = true;
    m[tBotoSUP].pEnabled = modificar && (botons || seleccio);
    m[tBotoINI].pVisible = true;
    m[tBotoINI].pEnabled = modificar;
    // The button starts editing from the rest position and discards changes from the grid, and its
    // text and picture change to match.
    m[tBotoINI].pTag = botons ? 5014 : 5015;
    m[tBotoINI].pTipusImatge = botons ? 36 : 33;
    m[tBotoFIN].pVisible = true;
    // At rest the button prints, which needs no right to modify. In the grid it saves, and then
    // the right is required.
    m[tBotoFIN].pEnabled = botons || (fPosicio == poARPE_Clau && modificar) || (!botons && modificar);
    m[tBotoFIN].pTag = botons ? 5020 : 5018;
    m[tBotoFIN].pTipusImatge = botons ? 28 : 25;
    m[tBotoINT].pVisible = true;
    m[tBotoINT].pEnabled = botons;
    m[tBotoINT].pTag = 5024;
    m[tBotoINT].pTipusImatge = 41;
    m[tBotoESC].pEnabled = true;
}

void TKDARPE::AplicaModificacions(const tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::AplicaModificacions(m);
    if (Reixa)
        Reixa->setEnabled(TeDretModificar());
    if (Boto2LinA) {
        Boto2LinA->SetCaptionLlGran(QStringLiteral("G"));
        Boto2LinA->SetCaption2Lin(fModusGrup ? QStringLiteral("Volver#al Cliente") : QStringLiteral("Precios#del Grupo"));
    }
}

// Does nothing without a group or when the mode is already the one asked for. The flag is changed
// before loading because Part() reads it to choose whose prices to fetch.
void TKDARPE::SetModusGrup(bool parValor)
{
    if (fGrup.isEmpty() || parValor == fModusGrup)
        return;
    fModusGrup = parValor;
    if (Reixa->RowCount() > 1)
        Reixa->EsborraFiles(1, Reixa->RowCount() - 1);
    CarregaPreusEspecials();
    ActualitzaTitol();
    RefrescaBotonsSegonsPosicio();
}

void TKDARPE::Boto2LinAClick()
{
    // Switching is limited to the rest position, because loading the other party replaces the rows
    // in the grid.
    if (fPosicio == poARPE_Botons && !fGrup.isEmpty())
        SetModusGrup(!fModusGrup);
}

void TKDARPE::BotoINSClick()
{
    if (!BotoINS->isEnabled())
        return;
    if (PotPegar())
        EnganxaDelPortapapers();
    else
        CopiaAlPortapapers();
}

void TKDARPE::BotoSUPClick()
{
    if (!TeDretModificar())
        return;
    // Deleting selected rows changes just the grid and reaches the database with the next save.
    // Deleting everything from the buttons, further down, is stored at once.
    if (Reixa->NumFilesSeleccionades() > 0) {
        if (MostraMissatge(Text(19304, "¿Borrar las líneas seleccionadas?"), mtConfirmation, (mbYes | mbNo), 0, windowTitle(), bdNo)
            == mrYes)
            Reixa->EsborraFilesSeleccionades();
        RefrescaBotonsSegonsPosicio();
        return;
    }
    if (fPosicio != poARPE_Botons)
        return;
    if (Missatge(TextEsborrarTotsPreus, mtInformation, (mbYes | mbNo),
                 QStringLiteral("¿Borrar todos los precios especiales?"))
        != mrYes)
        return;
    PosaFiles({});
    SetPosicio(poARPE_Botons);
    // The grid now holds one blank row, and that is the set handed to the store.
    GravaPreusEspecials();
}

void TKDARPE::BotoINIClick()
{
    if (!TeDretModificar())
        return;
    if (fPosicio == poARPE_Botons) {
        Reixa->Posiciona(0, 0);
        Reixa->SetFocus();
        // Set after the grid has the focus, so that editing begins on the key column whatever the
        // grid callbacks did.
        SetPosicio(poARPE_Clau);
        return;
    }
    if (Missatge(TextDescartarCanvisPreus, mtConfirmation, (mbYes | mbNo), QStringLiteral("¿Descartar los cambios?")) != mrYes)
        return;
    // The open editor is closed first, so that its text does not end up in the rows about to be
    // read again.
    Reixa->AmagaEditor(false);
    CarregaPreusEspecials();
    SetPosicio(poARPE_Botons);
    BotoINT->setFocus();
}

void TKDARPE::BotoFINClick()
{
    if (fPosicio != poARPE_Botons) {
        if (!TeDretModificar())
            return;
        // The cell editor must accept its text and the line must be valid before anything is
        // stored. If either refuses, the position does not change and editing goes on.
        if (Reixa->MostrantInplaceEdit() && !Reixa->AmagaEditor(true))
            return;
        if (!Reixa->ValidaEditoriLinea(true))
            return;
        // Set before saving because GravaPreusEspecials may move it back to the key column when a
        // value is missing. Setting it later would undo that.
        fPosicio = poARPE_Botons;
        // Goes from the bottom up so that deleting a row does not shift those still to be checked:
        // with rows 1 and 3 blank, 3 goes first and 1 keeps its number. Row 0 stays even when
        // blank, so the grid keeps a row.
        for (int i = Reixa->RowCount() - 1; i >= 1; --i)
            if (Reixa->EstaFilaBuida(i))
                Reixa->EsborraFiles(i);
        if (GravaPreusEspecials())
            BotoINT->setFocus();
        RefrescaBotonsSegonsPosicio();
        return;
    }
    // From the buttons: the party's special prices list, printed at once.
    if (fModusGrup)
        MostraPreusEspecials(QStringLiteral("G"), fGrup, 21014);
    else
        MostraPreusEspecials(fTipus, QString::number(fNumero), fTipus == QLatin1String("C") ? 21014 : 21011);
}

void TKDARPE::BotoINTClick()
{
    if (fPosicio != poARPE_Botons)
        return;
    // The option must be up to date before the dialog ends, since the caller reads its answer from
    // there.
    ActualitzaResultat();
    done(mrOk);
}

void TKDARPE::BotoF3Click()
{
    if (fPosicio != poARPE_ArtSec || !TeDretModificar())
        return;
    const int fila = Reixa->Row();
    QString text = QStringLiteral("*");
    tZ72DadesDeThread* t = Principal();
    if (!t)
        return;
    const QString clau = Reixa->Cells(0, fila).trimmed().toUpper();
    TZ72FinestraBuscar* busca = CreaFinestraBuscar();
    busca->Taules = {clau == QLatin1String("S") ? QStringLiteral("KDSEC") : QStringLiteral("KDART")};
    const int r = busca->MostraFinestra(QString(), QString());
    const QString triat = r == BuscarResultatOK ? busca->ValorResultat().trimmed() : QString();
    busca->Allibera();
    if (triat.isEmpty())
        return;
    if (clau.isEmpty())
        Reixa->SetCells(0, fila, QStringLiteral("A"));
    QString valor = triat;
    // Called without messages because the user has just used the search; with them, a failed
    // lookup would open it a second time. The validation fills the key, description and reference,
    // and the code itself is written here.
    if (ReixaValidaCell(poARPE_ArtSec, fila, valor, false))
        Reixa->SetCells(1, fila, valor);
    Reixa->UsuariHaModificat = true;
}

// Copies every non-blank row from the buttons, or just the selected ones from inside the grid.
// Cells are taken as text, as they appear.
void TKDARPE::CopiaAlPortapapers()
{
    TDadesClipBoardKDAPE dades;
    const bool tot = fPosicio == poARPE_Botons;
    for (int i = 0; i < Reixa->RowCount(); ++i) {
        if (!tot && !Reixa->EstaFilaSeleccionada(i))
            continue;
        if (Reixa->EstaFilaBuida(i))
            continue;
        // The line is created with dades as its parent, so it needs no delete of its own.
        auto* l = new TDadesClipBoardKDAPELin(&dades);
        l->ColClau = Reixa->Cells(0, i);
        l->ColArtSec = Reixa->Cells(1, i);
        l->ColDescripcio = Reixa->Cells(2, i);
        l->ColReferencia = Reixa->Cells(3, i);
        l->ColPreuUnitari = Reixa->Cells(4, i);
        l->ColDto = Reixa->Cells(5, i);
    }
    try {
        tZ72Clipboard::SetZ72Component(FormatPortapapersKDAPE, dades);
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtError, mbOK, 0, windowTitle(), bdAceptar);
    }
    RefrescaBotonsSegonsPosicio();
}

// Reads and checks the whole clipboard before touching the grid, so one line of the wrong class or
// with invalid values rejects the paste and leaves the rows as they were.
void TKDARPE::EnganxaDelPortapapers()
{
    std::unique_ptr<tZ72DadesClipboard> dades = tZ72Clipboard::GetZ72Component(FormatPortapapersKDAPE);
    QList<tKDFilaPreuEspecial> files;
    bool valid = dades != nullptr;
    if (dades) {
        for (QObject* o : dades->Linies()) {
            auto* l = qobject_cast<TDadesClipBoardKDAPELin*>(o);
            if (!l) {
                valid = false;
                break;
            }
            const tKDFilaPreuEspecial f{l->ColClau, l->ColArtSec, l->ColDescripcio, l->ColReferencia, l->ColPreuUnitari,
                                        l->ColDto};
            if (!FilaPortapapersValida(f)) {
                valid = false;
                break;
            }
            files.append(f);
        }
    }
    if (!valid) {
        Missatge(TextPortapapersNoValid, mtWarning, mbOK,
                 QStringLiteral("El portapapeles no contiene precios especiales válidos; no se ha pegado nada."));
        return;
    }
    // While this is set, ReixaValidaCell accepts a blank key in a blank row, as happens with the
    // rows inserted below.
    fCopyAPegar = true;
    if (Reixa->MostrantInplaceEdit())
        Reixa->AmagaEditor(false);
    int fila = qMax(0, Reixa->Row());
    // Each pass writes a row and then inserts a blank one under it, which pushes existing rows
    // down so they are not overwritten. Three lines pasted at row 2 fill rows 2, 3 and 4 and leave
    // row 5 blank, where the cursor goes.
    for (const tKDFilaPreuEspecial& f : std::as_const(files)) {
        if (fila >= Reixa->RowCount())
            Reixa->SetRowCount(fila + 1);
        const QStringList cells = f.Cells();
        for (int c = 0; c < 6; ++c)
            Reixa->SetCells(c, fila, cells.at(c));
        ++fila;
        Reixa->InsertaFila(fila);
    }
    // The cells were set by code, so the grid has to be marked as modified explicitly.
    Reixa->UsuariHaModificat = true;
    fCopyAPegar = false;
    // Limited to the last row in case the position counted lies beyond the end of the grid.
    Reixa->Posiciona(0, qMin(fila, Reixa->RowCount() - 1));
    RefrescaBotonsSegonsPosicio();
}
