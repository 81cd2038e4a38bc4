/*
 * Shows and edits one day's shipments: the date in Codi is the key, the grid holds the day's rows,
 * and the tKDLNMF_B back end checks and stores them. Enter on the date runs EntraData, which loads
 * the day or starts a new one in etAlta. From then on fEstat (empty, new, shown, being changed)
 * and fPosicio (date, grid column, button bar) decide what the buttons do: PreparaModificacions
 * enables them from that pair and the click handlers branch on it again. CalculaSumes rebuilds the
 * footer from the grid's text, so code that changes rows has to call it afterwards. Copy and paste
 * carry rows as string lists in column order, through clipboard classes registered beforehand.
 */
#include "KD.Operacions.Enviaments.h"

#include "KD.Calc.Schema.h"
#include "KD.Defs.HintAPreview.Finestres.h"
#include "KD.Llistes.Enviaments.h"
#include "KD.Operacions.Enviaments_B.h"
#include "KD.Operacions.Vendes.Entrades.h"
#include "KD.Tractaments.Enviaments.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.Separa.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QTableView>
#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

// The window in use, or null. ObreFinestraMDI is handed this pointer when the window is opened,
// and the destructor clears it.
TKDLNMF* KDLNMF = nullptr;

namespace {

// Text by language number with a Spanish fallback. The literals hold accented letters, so they are
// converted from UTF-8 explicitly.
QString Text(int id, const char* defecte) { return TextIdiomaOReserva(id, QString::fromUtf8(defecte)); }

// Background of the cells that cannot be edited.
constexpr TColor kColorInformacio = 14811135;

// The fixed properties of one grid column. A titol of 0 means no title, and ajuda becomes the
// cell's help context.
struct DefColumna {
    int titol;
    const char* defecte;
    tZ72TipusDada tipus;
    int longitud;
    int amplada;  // 0: from the length; -1000: hidden
    int ajuda;
};
// Indexed directly by the tKDLNMF_B column constants, so the order here must follow them. The two
// hidden entries hold data that the company and address columns share their cells with.
const DefColumna Columnes[tKDLNMF_B::NumColumnes] = {
    {40503, "Albarán", tNumericPositiu, 6, 0, 4453},
    {40504, "Destinat.", tNumeric, 5, 0, 4454},
    {40505, "Empresa / Teléfonos", tCaracter, 30, 0, 4455},
    {40506, "Domicilio / Localidad", tCaracter, 40, 0, 4457},
    {40507, "Ruta", tNumericPositiu, 2, 26, 4459},
    {40508, "Port.", tCaracter, 1, 28, 4460},
    {40509, "Bult.", tNumericPositiu, 3, 32, 4461},
    {40510, "Kilos", tNumericPositiu, 4, 0, 4462},
    {40511, "Importe", tMoneda, 11, 0, 4463},
    {0, "", tCaracter, 40, -1000, 4456},
    {0, "", tCaracter, 40, -1000, 4458},
};

// Null while the global object does not exist, so callers that read the user's date from it test
// the pointer first.
tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

// A lone 0 counts as blank, spaces around it included: " 0 " is blank, while "00" is not and goes
// on to be converted to a number.
bool Buit(const QString& t) { return t.trimmed().isEmpty() || t.trimmed() == QLatin1String("0"); }

}  // namespace

// The order matters: the back end and the cell handlers are set before the footer, whose labels
// come last. ColocaControls and PosaTotEnBlanc test TSumaP for the case that they run before the
// labels exist.
TKDLNMF::TKDLNMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MantGridF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDLNMF"));
    RegistraClassesPortapapersKDLNMF();
    ColorMarcs = ColorEnviaments;
    PosaTag(this, 40500);
    setWindowTitle(Text(40500, "Gestión de Envíos"));
    setMinimumSize(1024, 428);
    PosaTag(TitolFitxer, 40501);
    TitolFitxer->setText(Text(40501, "Envíos"));
    PosaTag(LabelCodi, 40502);
    LabelCodi->setText(Text(40502, "Fecha de Envío"));
    LabelCodi->adjustSize();
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->setTabVisible(i, false);
    SetBackEnd(new tKDLNMF_B(this));
    Codi->CampTaula = QStringLiteral("E_FECHA");
    Codi->SetTipus(tData);
    Codi->SetMaxLength(8);
    Codi->Longitud = 8;
    Codi->ManualINTRO = true;
    Codi->OnValida = [](tZ72Edit*, QString&, bool) { return true; };  // the date is tested on Enter
    // Enter and Home are taken over only while the window is empty, and true reports the key as
    // dealt with. In the other states the key returns false and keeps its usual effect.
    Codi->OnKeyDown = [this](tZ72Edit*, QKeyEvent* e) {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && fEstat == etBuit) {
            EntraData();
            return true;
        }
        if (e->key() == Qt::Key_Home && fEstat == etBuit) {
            BotoINIClick();
            return true;
        }
        return false;
    };

    Reixa->SetColCount(tKDLNMF_B::NumColumnes);
    Reixa->SetDefaultRowHeight(40);
    // Added to the options already set, so those of the base window stay in force.
    Reixa->SetOpcions(Reixa->Opcions() | toGrid_PermetInsertar | toGrid_PermetEsborrar | toGrid_MostraLiniesV |
                      toGrid_MostraLiniesH | toGrid_ClickCeldaActivaEntraAEditor);
    Reixa->OnValidaCell = [this](tZ72StringGrid*, int c, int r, QString& v, bool m) { return ReixaValidaCell(c, r, v, m); };
    Reixa->OnShowEditor = [](tZ72StringGrid*, tZ72InplaceEdit* e) {
        // An editor that opens on a single blank starts empty.
        if (e != nullptr && e->text() == QLatin1String(" "))
            e->clear();
    };
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { ObreAnulacioGlobal(); });
    connect(Boto2LinC, &QAbstractButton::clicked, this, [this] { CommutaPeu(); });
    connect(Boto2LinD, &QAbstractButton::clicked, this, [this] { ObreAgencies(); });
    connect(BotoINS, &QAbstractButton::clicked, this, [this] { BotoINSClick(); });

    // The footer: the day's totals, or the sums by route.
    PeuReixa->show();
    // CommutaPeu also answers to a click on the footer panel, which eventFilter picks up from
    // here.
    PeuReixa->installEventFilter(this);
    // The labels are children of the footer panel, which deletes them. They are right-aligned to
    // sit under the figures they add up; LSumes is turned back to the left below.
    const auto etiqueta = [this](const char* nom) {
        auto* l = new QLabel(PeuReixa);
        l->setObjectName(QLatin1String(nom));
        l->setStyleSheet(QStringLiteral("font-weight: bold"));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    LSumes = etiqueta("LSumes");
    LSumes->setText(Text(40512, "SUMAS"));
    LSumes->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TSumaP = etiqueta("TSumaP");
    TSumaK = etiqueta("TSumaK");
    TSumaI = etiqueta("TSumaI");
    // Five columns to match the five texts CalculaSumes builds for a route. The table stays hidden
    // until CommutaPeu enlarges the footer.
    SumesRutes = new QTableWidget(0, 5, PeuReixa);
    SumesRutes->setObjectName(QStringLiteral("SumesRutes"));
    SumesRutes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SumesRutes->horizontalHeader()->hide();
    SumesRutes->verticalHeader()->hide();
    SumesRutes->setColumnWidth(0, 125);
    SumesRutes->setStyleSheet(QStringLiteral("background: #FCF7F5"));
    SumesRutes->hide();
}

TKDLNMF::~TKDLNMF()
{
    // The global is cleared only when it points at this window, so destroying another instance
    // leaves it alone.
    if (KDLNMF == this)
        KDLNMF = nullptr;
}

// The static cast holds because the constructor installs a tKDLNMF_B; a back end of another type
// would break the calls made through it.
tKDLNMF_B* TKDLNMF::BackEnd() const { return static_cast<tKDLNMF_B*>(GetBackEnd()); }

// An unreadable text makes the conversion throw, which becomes an invalid QDate here. Callers that
// need a real day have to test isValid().
QDate TKDLNMF::DataEnviament() const
{
    try {
        return DataDeText(Codi->TextSenseFormat().trimmed());
    } catch (...) {
        return QDate();
    }
}

// BotoSUPClick hands this same list to the back end when it deletes a whole day, so a change here
// reaches the deletion as well.
void TKDLNMF::DonaCampCodi(QString& parCamps) { parCamps = QStringLiteral("E_FECHA;*E_FECHA;E_NUMALB;E_RUTA;E_LINEA"); }

void TKDLNMF::CarregaLlistaObjectes()
{
    TZ72MantGridF::CarregaLlistaObjectes();
    // The test keeps the date from being listed twice if the list is built again. BotoSUPClick
    // passes this list to the back end along with the key fields.
    if (!vLlistaObj.contains(Codi))
        vLlistaObj.append(Codi);
}

// Places the totals under their columns from the current column widths, so it has to run again
// when those widths change.
void TKDLNMF::ColocaControls()
{
    TZ72MantGridF::ColocaControls();
    if (!TSumaP)
        return;
    // The right edge of a column in pixels, counting one pixel of grid line per column. With
    // widths 50 and 40, dreta(1) gives 51 + 41 = 92.
    const auto dreta = [this](int parCol) {
        int x = 0;
        for (int c = 0; c <= parCol && c < Reixa->ColCount(); ++c)
            x += Reixa->ColWidths(c) + 1;
        return x;
    };
    // The three totals end 3 pixels short of their column's right edge: TSumaP starts 60 before it
    // and is 57 wide, TSumaK 70 and 67, TSumaI 110 and 107.
    LSumes->setGeometry(dreta(3) - 120, 2, 100, 20);
    TSumaP->setGeometry(dreta(6) - 60, 2, 57, 20);
    TSumaK->setGeometry(dreta(7) - 70, 2, 67, 20);
    TSumaI->setGeometry(dreta(8) - 110, 2, 107, 20);
    SumesRutes->setGeometry(0, 0, PeuReixa->width(), PeuReixa->height());
}

void TKDLNMF::ReixaObtePropietatsCelda(tZ72GridAbstracte* Sender, int parCol, int parRow, tZ72GridPropietatsCelda& p)
{
    // The base fills its defaults first; called later, it could overwrite the values set below.
    TZ72MantGridF::ReixaObtePropietatsCelda(Sender, parCol, parRow, p);
    p.CampTaula = tKDLNMF_B::NomColumna(parCol);
    // Columnes is indexed right after this, so a column outside the table stops here.
    if (parCol < 0 || parCol >= tKDLNMF_B::NumColumnes)
        return;
    const DefColumna& d = Columnes[parCol];
    p.TitolNumIdioma = 0;
    p.TitolText = d.titol ? Text(d.titol, d.defecte) : QString();
    p.Tipus = d.tipus;
    p.Longitud = d.longitud;
    p.HelpContext = d.ajuda;
    // A width of 0 leaves the column to be sized from its length, and -1000 also marks it as
    // hidden on the next line.
    p.AmpladaPixelsForcada = d.amplada;
    p.Visible = d.amplada != -1000;
    // A column is at least as wide as its title reads whole.
    if (p.Visible && !p.TitolText.isEmpty() && Reixa) {
        // The title's width plus 16 pixels of margin is the minimum. A title 30 pixels wide needs
        // 46, so a column that would come out at 32 is widened to 46.
        const int titol = QFontMetrics(Reixa->Site()->font()).horizontalAdvance(p.TitolText) + 16;
        if (p.CalculaWidth() < titol)
            p.AmpladaPixelsForcada = titol;
    }
    if (parCol == tKDLNMF_B::cImport) {
        p.Decimals = 2;
        p.Formatat = true;
    }
    // The address takes the width the other columns leave, so the amounts read whole.
    if (parCol == tKDLNMF_B::cDomicili)
        p.AmpladaAutomatica = true;
    if (parCol == tKDLNMF_B::cPortes)
        p.EditorMajuscules = true;
    // The company cell also holds the telephones and the address cell the town, both kept in
    // hidden columns. Other columns get -1, which means the cell is not shared.
    if (parCol == tKDLNMF_B::cEmpresa)
        p.ComparteixCeldaAmbColumna = tKDLNMF_B::cTelefon;
    else if (parCol == tKDLNMF_B::cDomicili)
        p.ComparteixCeldaAmbColumna = tKDLNMF_B::cLocalitat;
    else
        p.ComparteixCeldaAmbColumna = -1;
    // Without the right to modify, the whole grid becomes read-only and takes the information
    // colour. Hidden columns are never editable; OmpleFila and paste fill them from code.
    p.Editable = TeDretModificar() && p.Visible;
    p.Enabled = p.Editable;
    if (!p.Editable)
        p.ColorFons = kColorInformacio;
}

// Copies a recipient's data over the row, replacing what was there. The recipient's number is left
// to the caller and the amount is not touched. With parPaquetsIKilos, which the delivery-note case
// passes, packages and kilos start at 1.
void TKDLNMF::OmpleFila(int parRow, const tKDDadesEnviament& d, bool parPaquetsIKilos)
{
    Reixa->SetCells(tKDLNMF_B::cEmpresa, parRow, d.Empresa);
    Reixa->SetCells(tKDLNMF_B::cTelefon, parRow, d.Telefons);
    Reixa->SetCells(tKDLNMF_B::cDomicili, parRow, d.Domicili);
    Reixa->SetCells(tKDLNMF_B::cLocalitat, parRow, d.Localitat);
    Reixa->SetCells(tKDLNMF_B::cRuta, parRow, QString::number(d.Ruta));
    Reixa->SetCells(tKDLNMF_B::cPortes, parRow, d.Portes);
    if (parPaquetsIKilos) {
        Reixa->SetCells(tKDLNMF_B::cPaquets, parRow, QStringLiteral("1"));
        Reixa->SetCells(tKDLNMF_B::cKilos, parRow, QStringLiteral("1"));
    }
}

// Returning false refuses the cell. parValor is a reference, so a branch can also replace the
// typed text, and an accepted number may fill the rest of the row.
bool TKDLNMF::ReixaValidaCell(int parCol, int parRow, QString& parValor, bool parMostrarMissatges)
{
    tKDLNMF_B* b = BackEnd();
    switch (parCol) {
    case tKDLNMF_B::cAlbara: {
        if (Buit(parValor))
            return true;
        // A delivery note the back end does not find is still accepted; the row is just not
        // filled, and the user can type the recipient by hand.
        if (const auto d = b->ValidaAlbara(TextAEnter64(parValor.trimmed()))) {
            Reixa->SetCells(tKDLNMF_B::cDestinatari, parRow, QString::number(d->Destinatari));
            OmpleFila(parRow, *d, true);
        }
        return true;
    }
    case tKDLNMF_B::cDestinatari: {
        if (Buit(parValor))
            return true;
        const auto d = b->ValidaDestinatari(TextAEnter64(parValor.trimmed()));
        // Unlike an unknown delivery note, an unknown recipient is refused. The search opens only
        // when messages are allowed, so a silent check brings up no window.
        if (!d) {
            if (parMostrarMissatges)
                ObreCercaDestinatari();
            return false;
        }
        OmpleFila(parRow, *d, false);
        return true;
    }
    case tKDLNMF_B::cPortes:
        // A refused value is wiped from the cell, so the user starts again from blank; an accepted
        // one is written to the cell here.
        if (!ValidaPortes(parValor)) {
            Reixa->SetCells(parCol, parRow, QString());
            if (parMostrarMissatges)
                Avisa(40521, Text(40521, "Los portes deben ser D (debidos) o P (pagados)."));
            return false;
        }
        Reixa->SetCells(parCol, parRow, parValor);
        return true;
    case tKDLNMF_B::cPaquets:
        // A refused count is replaced by 1 both in the cell and in parValor, yet the check still
        // returns false. No message is shown here.
        if (!ValidaPaquets(parValor)) {
            parValor = QStringLiteral("1");
            Reixa->SetCells(parCol, parRow, parValor);
            return false;
        }
        return true;
    default:
        return true;
    }
}

void TKDLNMF::ObreCercaDestinatari()
{
    // Once the refused cell's check is over, the recipient search opens on that cell, as F3
    // does; a chosen row moves on to the next cell.
    QPointer<TKDLNMF> jo(this);
    // The cell is noted now because the queued call runs later, when the user may already be on
    // another one.
    const int col = Reixa->Col(), fila = Reixa->Row();
    QMetaObject::invokeMethod(
        this,
        [jo, col, fila] {
            // The search is dropped if the window is gone, the current cell has changed or its
            // editor has been closed in the meantime.
            if (!jo || jo->Reixa->Col() != col || jo->Reixa->Row() != fila || !jo->Reixa->MostrantInplaceEdit())
                return;
            // The window can be destroyed while the search is open, so the pointer is tested again
            // before the grid is touched.
            if (ExecutaBuscaF3(CercaDestinatarisEnviaments, 0) == BuscaF3Triat && jo && jo->Reixa->MostrantInplaceEdit())
                jo->Reixa->AutoIncrementa(true);
        },
        Qt::QueuedConnection);
}

// Turns the typed date into a loaded day or a new one. It acts only on an empty window, so callers
// such as KDMostraTramesa must leave the shown day first.
void TKDLNMF::EntraData()
{
    if (fEstat != etBuit)
        return;
    tZ72DadesDeThread* t = Principal();
    // The date that completes a partial entry: the field's default, else the user's working date,
    // else today.
    const QDate referencia = Codi->DataDefecte.isValid() ? Codi->DataDefecte.date()
                             : t && t->DataUsuari().isValid() ? t->DataUsuari().date()
                                                              : QDate::currentDate();
    const QString completa = CompletaData(Codi->TextSenseFormat().trimmed(), FormataDataCurta(referencia), false);
    // Stays invalid when the conversion throws, so an unreadable text and an impossible date both
    // end in the beep below.
    QDate data;
    try {
        data = DataDeText(completa);
    } catch (...) {
    }
    if (!data.isValid()) {
        QApplication::beep();
        return;
    }
    // The completed date goes back into the field before the search, in the eight characters it
    // accepts: 5 March 2024 becomes 05/03/24.
    Codi->SetTextSenseFormat(data.toString(QStringLiteral("dd/MM/yy")));
    // When the day is found, both neighbours are taken to exist, which leaves previous and next
    // enabled.
    if (MouDocument(t40MRM_IniciaBuscar)) {
        HiHaAnterior = HiHaSeguent = true;
        return;
    }
    HiHaSeguent = false;
    // A new day needs the right to modify and a day without shipments in the back end. Otherwise
    // the window stays empty with the date in place.
    if (TeDretModificar() && !BackEnd()->HiHaTramesesDia(data)) {
        // The state changes before the grid gets its first row and the focus, so what follows
        // already sees a new document. CalculaSumes then leaves the totals blank, as there are no
        // lines yet.
        SetEstat(etAlta);
        Reixa->SetRowCount(1);
        SetPosicio(poMRReixaCol1);
        Reixa->Posiciona(0, 0);
        Reixa->SetFocus();
        CalculaSumes();
    }
}

// Runs once the base has dealt with the rows read, so the sums and the buttons are worked out from
// the loaded grid.
void TKDLNMF::NotificacioLecturaReixa()
{
    TZ72MantGridF::NotificacioLecturaReixa();
    CalculaSumes();
    RefrescaBotonsSegonsPosicio();
}

// Recomputes the general totals and the table by route from the cells' text. Nothing is carried
// over from an earlier call, so it can be repeated at will.
void TKDLNMF::CalculaSumes()
{
    QList<tKDFilaSuma> files;
    for (int r = 0; r < Reixa->RowCount(); ++r) {
        // Blank rows, such as the one a new day starts with, would otherwise add an empty route to
        // the table.
        if (Reixa->EstaFilaBuida(r))
            continue;
        files.append({Reixa->Cells(tKDLNMF_B::cRuta, r), Reixa->Cells(tKDLNMF_B::cPaquets, r),
                      Reixa->Cells(tKDLNMF_B::cKilos, r), Reixa->Cells(tKDLNMF_B::cImport, r)});
    }
    const tKDSumesEnviaments s = CalculaSumesEnviaments(files);
    // The different routes in the order they first appear, trimmed: rows with "2", "1" and " 2"
    // leave "2", "1".
    NumRutes.clear();
    for (const tKDFilaSuma& f : files)
        if (!NumRutes.contains(f.Ruta.trimmed()))
            NumRutes << f.Ruta.trimmed();
    // At least one row is kept, even without routes.
    SumesRutes->setRowCount(std::max<int>(1, int(s.Rutes.size())));
    SumesRutes->clearContents();
    for (int i = 0; i < s.Rutes.size(); ++i) {
        const tKDSumaRuta& r = s.Rutes[i];
        const QString agencia = NomAgencia(Principal(), r.Ruta);
        // The second text is deliberately empty, so that packages, kilos and amount fall in the
        // third, fourth and fifth columns. The carrier's name follows the route number when there
        // is one.
        const QStringList cel{r.Ruta + (agencia.isEmpty() ? QString() : QStringLiteral("  ") + agencia), QString(),
                              QString::number(r.Paquets), QString::number(r.Kilos), MonedaAText(ArrodoneixA2Decimals(r.Import))};
        for (int c = 0; c < cel.size(); ++c)
            SumesRutes->setItem(i, c, new QTableWidgetItem(cel[c]));
    }
    // An empty window and a new day still without lines show blank totals instead of zeros.
    const bool mostra = fEstat != etBuit && !(fEstat == etAlta && ReixaSenseLinies());
    TSumaP->setText(mostra ? OmpleEsquerra(QString::number(s.Paquets), 5) : QString());
    TSumaK->setText(mostra ? OmpleEsquerra(QString::number(s.Kilos), 6) : QString());
    TSumaI->setText(mostra ? FormataNumeroDigits(12, 2, s.Import) : QString());
}

// Switches the footer between the totals line and the table by route. It is a pure toggle, so a
// caller that wants a given state must test fMostrantPeuGran first, as PosaTotEnBlanc does.
void TKDLNMF::CommutaPeu()
{
    fMostrantPeuGran = !fMostrantPeuGran;
    // The 81 pixels are the difference between the two footer heights, 106 and 25. The grid gives
    // up what the footer takes: a grid of 400 shrinks to 319 while the footer's top rises by 81,
    // so its bottom edge stays put.
    const int diferencia = fMostrantPeuGran ? 81 : -81;
    Reixa->setGeometry(Reixa->x(), Reixa->y(), Reixa->width(), Reixa->height() - diferencia);
    PeuReixa->setGeometry(PeuReixa->x(), PeuReixa->y() - diferencia, PeuReixa->width(), fMostrantPeuGran ? 106 : 25);
    SumesRutes->setGeometry(0, 0, PeuReixa->width(), PeuReixa->height());
    SumesRutes->setVisible(fMostrantPeuGran);
    for (QLabel* l : {TSumaP, TSumaK, TSumaI, LSumes})
        l->setVisible(!fMostrantPeuGran);
}

bool TKDLNMF::eventFilter(QObject* watched, QEvent* e)
{
    // The click follows the button's enabled state, which PreparaModificacions grants on the
    // button bar, so the mouse cannot toggle the footer where the button could not.
    if (watched == PeuReixa && e->type() == QEvent::MouseButtonRelease && Boto2LinC->isEnabled()) {
        CommutaPeu();
        return true;
    }
    return TZ72MantGridF::eventFilter(watched, e);
}

// Brings the window back to its blank look: small footer, no totals and the working date proposed.
// The base part runs even when the footer does not exist yet.
void TKDLNMF::PosaTotEnBlanc()
{
    TZ72MantGridF::PosaTotEnBlanc();
    if (!TSumaP)
        return;
    try {
        // On an empty window these flags enable INI and FIN, which makes sense only when shipments
        // are stored. If the query throws, both stay disabled and the window still opens.
        HiHaAnterior = HiHaSeguent = BackEnd()->HiHaTrameses();
    } catch (...) {
        HiHaAnterior = HiHaSeguent = false;
    }
    if (fMostrantPeuGran)
        CommutaPeu();
    NumRutes.clear();
    SumesRutes->setRowCount(1);
    SumesRutes->clearContents();
    for (QLabel* l : {TSumaP, TSumaK, TSumaI})
        l->clear();
    tZ72DadesDeThread* t = Principal();
    const QDate treball = t && t->DataUsuari().isValid() ? t->DataUsuari().date() : QDate::currentDate();
    Codi->SetTextSenseFormat(treball.toString(QStringLiteral("dd/MM/yy")));
}

// Describes the buttons for the current state and position on top of what the base prepared. The
// click handlers repeat the same conditions, so a change here usually needs its counterpart there.
void TKDLNMF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72MantGridF::PreparaModificacions(m);
    const bool buit = fEstat == etBuit;
    const bool modificar = TeDretModificar();
    m[tBotoConfig].pVisible = false;
    m[tBoto2LinA].pTag = 40513;
    // Three conditions together: the cursor on the date, the right to modify shipments and access
    // to the operation itself.
    m[tBoto2LinA].pEnabled = fPosicio == poMRCodi && modificar && NivellAccesOperacio(DretActualitzacioAutomaticaEnviaments) != AcNingun;
    m[tBoto2LinB].pTag = 40514;
    m[tBoto2LinB].pVisible = true;
    m[tBoto2LinB].pEnabled = fPosicio == poMRCodi && modificar && NivellAccesOperacio(DretAnulacioGlobalEnviaments) != AcNingun;
    m[tBoto2LinC].pTag = 40515;
    m[tBoto2LinC].pVisible = true;
    m[tBoto2LinC].pEnabled = fPosicio == poMRBotons;
    // The carriers' names, kept with the company.
    m[tBoto2LinD].pTag = 40525;
    m[tBoto2LinD].pVisible = true;
    m[tBoto2LinD].pEnabled = fPosicio == poMRCodi && modificar;
    // The grid column as an index from 0, or -1 outside the grid: on the second grid position it
    // gives 1. The comparisons with column constants below rely on this.
    const int col = EsPosicioReixa() ? fPosicio - poMRReixaCol1 : -1;
    const int fila = Reixa ? Reixa->Row() : -1;
    if (col == tKDLNMF_B::cAlbara) {
        m[tBotoF2].pTag = 40519;
        m[tBotoF2].pEnabled = fila >= 0 && !Buit(Reixa->Cells(tKDLNMF_B::cAlbara, fila)) && NivellAccesOperacio(21056) != AcNingun;
    } else if (col == tKDLNMF_B::cDestinatari) {
        const qint64 n = fila >= 0 ? TextAEnter64(Reixa->Cells(tKDLNMF_B::cDestinatari, fila).trimmed()) : 0;
        // Uses the configuration already held, while BotoF2Click reads it again before classifying
        // the number.
        const tKDTipusDestinatari tipus = ClassificaDestinatari(n, BackEnd()->Config);
        // A number that is neither a supplier nor a pre-client falls to the client operation, the
        // unclassified ones included. A blank cell gives 0 and is disabled by the n != 0 test.
        const int op = tipus == tKDTipusDestinatari::Proveidor ? 21011 : tipus == tKDTipusDestinatari::Preclient ? 21013 : 21014;
        m[tBotoF2].pTag = tipus == tKDTipusDestinatari::Proveidor ? 40518 : tipus == tKDTipusDestinatari::Preclient ? 40516 : 40517;
        m[tBotoF2].pEnabled = n != 0 && NivellAccesOperacio(op) != AcNingun;
        m[tBotoF3].pEnabled = modificar;
        m[tBotoF3].pF3BuscarATaula = CercaDestinatarisEnviaments;
    } else if (fPosicio == poMRBotons) {
        m[tBotoF2].pTag = 5004;
        m[tBotoF2].pTipusImatge = 10;
        m[tBotoF2].pEnabled = !buit && NivellAccesOperacio(1044) != AcNingun;
    } else {
        m[tBotoF2].pEnabled = false;
    }
    // On the date, F4 keeps what the base prepared; elsewhere it opens the report and needs a
    // shown day.
    if (fPosicio != poMRCodi) {
        m[tBotoF4].pTag = 5007;
        m[tBotoF4].pEnabled = !buit && NivellAccesOperacio(DretInformeEnviaments) != AcNingun;
    }
    if (fPosicio == poMRCodi || fPosicio == poMRBotons) {
        m[tBotoANT].pEnabled = !buit && HiHaAnterior;
        m[tBotoSIG].pEnabled = !buit && HiHaSeguent;
    }
    // On an empty window INI and FIN go to the first and last day. With a day shown on the button
    // bar, FIN prints directly and so needs access to the report.
    if (buit) {
        m[tBotoINI].pEnabled = HiHaAnterior;
        m[tBotoFIN].pEnabled = HiHaSeguent;
    } else if (fEstat == etMostra && fPosicio == poMRBotons) {
        m[tBotoFIN].pEnabled = NivellAccesOperacio(DretInformeEnviaments) != AcNingun;
    }
    const bool seleccio = Reixa && Reixa->NumFilesSeleccionades() > 0;
    // Insert pastes only with a day open, no rows selected, the cursor off the bar and shipment
    // rows on the clipboard. In the remaining cases it copies, so selecting rows turns paste back
    // into copy.
    const bool enganxar = !buit && !seleccio && fPosicio != poMRBotons &&
                          tZ72Clipboard::ClipboardTeFormat(FormatPortapapersEnviaments);
    if (enganxar) {
        m[tBotoINS].pTipusImatge = 38;
        // BotoINSClick reads this number from the button to tell paste from copy, so the two must
        // change together.
        m[tBotoINS].pTag = 19303;
        // Pasting is offered only from the delivery-note column.
        m[tBotoINS].pEnabled = modificar && col == tKDLNMF_B::cAlbara;
    } else {
        m[tBotoINS].pTipusImatge = 37;
        m[tBotoINS].pTag = seleccio ? 19301 : 19302;
        m[tBotoINS].pEnabled = !buit && (seleccio || fPosicio == poMRBotons);
    }
    if (fPosicio == poMRBotons && !buit) {
        m[tBotoSUP].pTag = 5013;
        m[tBotoSUP].pEnabled = modificar;
    }
}

void TKDLNMF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    TZ72MantGridF::AplicaModificacions(parModificacions);
    // The hand cursor marks the footer as clickable where eventFilter would answer the click.
    if (PeuReixa)
        PeuReixa->setCursor(fPosicio == poMRBotons && fEstat != etBuit ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TKDLNMF::Boto2LinAClick() { ObreActualitzacioAutomatica(); }

// Opens what the current position refers to: the sales document of a delivery note, the
// recipient's file, or the direct correspondence report on the button bar.
void TKDLNMF::BotoF2Click()
{
    const int col = EsPosicioReixa() ? fPosicio - poMRReixaCol1 : -1;
    const int fila = Reixa->Row();
    if (col == tKDLNMF_B::cAlbara && fila >= 0) {
        QString canal, serie;
        qint64 numero = 0;
        const QString desti = Reixa->Cells(tKDLNMF_B::cDestinatari, fila).trimmed();
        // Both the delivery note and the recipient go into the lookup, which fills the three
        // references. When it finds no document, nothing opens.
        if (BackEnd()->DocumentAlbara(TextAEnter64(Reixa->Cells(tKDLNMF_B::cAlbara, fila).trimmed()), TextAEnter64(desti),
                                      canal, serie, numero))
            KDMostraProcesVendes(canal, serie, QString::number(numero), desti);
        return;
    }
    if (col == tKDLNMF_B::cDestinatari && fila >= 0) {
        const QString desti = Reixa->Cells(tKDLNMF_B::cDestinatari, fila).trimmed();
        const qint64 n = TextAEnter64(desti);
        // The kind is decided on a freshly read configuration. An unclassified number opens
        // nothing, and a client is left to the base window.
        switch (ClassificaDestinatari(n, BackEnd()->RellegeixConfig())) {
        // Suppliers are written in the grid with the sign turned: a cell with -37 opens supplier
        // 37.
        case tKDTipusDestinatari::Proveidor: MostraProveidor(QString::number(-n)); return;
        case tKDTipusDestinatari::Preclient: MostraPreclient(desti); return;
        case tKDTipusDestinatari::Client: TZ72MantGridF::BotoF2Click(); return;
        case tKDTipusDestinatari::Cap: return;
        }
    }
    if (fPosicio == poMRBotons && fEstat != etBuit) {
        ObreInforme(QStringLiteral("{CorrespondenciaDirecta}"));
        return;
    }
    TZ72MantGridF::BotoF2Click();
}

void TKDLNMF::BotoF4Click()
{
    // On the date the base handler answers; elsewhere the key opens the report, provided a day is
    // shown.
    if (fPosicio == poMRCodi) {
        TZ72MantGridF::BotoF4Click();
        return;
    }
    if (fEstat != etBuit)
        ObreInforme();
}

void TKDLNMF::BotoINIClick()
{
    if (fEstat == etBuit) {
        // The proposed date is dropped before moving to the first day; BotoFINClick does the same
        // for the last.
        Codi->SetTextSenseFormat(QString());
        MouDocument(t40MRM_Primer);
        return;
    }
    // From the button bar INI starts changing the shown day. The state goes first, then position,
    // cell and focus, and the editor opens last, once all of them agree.
    if (fPosicio == poMRBotons && TeDretModificar()) {
        SetEstat(etModificant);
        SetPosicio(poMRReixaCol1);
        Reixa->Posiciona(0, 0);
        Reixa->SetFocus();
        Reixa->EntraACellActual();
        return;
    }
    TZ72MantGridF::BotoINIClick();
}

// Goes to the last day on an empty window, prints a shown day from the bar, and saves a new or
// changed one. The save may need a second attempt after creating recipients.
void TKDLNMF::BotoFINClick()
{
    if (fEstat == etBuit) {
        Codi->SetTextSenseFormat(QString());
        MouDocument(t40MRM_Ultim);
        return;
    }
    if (fEstat == etMostra && fPosicio == poMRBotons) {
        ObreInforme(QStringLiteral("{ImpresionDirecta}"));
        return;
    }
    if (fEstat != etAlta && fEstat != etModificant) {
        TZ72MantGridF::BotoFINClick();
        return;
    }
    // A current row that holds only a delivery-note number is not saved.
    const int fila = Reixa->Row();
    if (fila >= 0 && fila < Reixa->RowCount()) {
        bool resta = false;
        // Looks for text from the recipient to the amount and stops at the first cell that has
        // some. A row with only 1234 as delivery note gets that number cleared and so counts as
        // blank when saving.
        for (int c = tKDLNMF_B::cDestinatari; c <= tKDLNMF_B::cImport && !resta; ++c)
            resta = !Reixa->Cells(c, fila).trimmed().isEmpty();
        if (!resta) {
            // The editor over the number is closed first, so it does not stay open on a cell that
            // is being emptied.
            if (Reixa->MostrantInplaceEdit() && Reixa->Col() == tKDLNMF_B::cAlbara)
                Reixa->AmagaEditor(false);
            Reixa->SetCells(tKDLNMF_B::cAlbara, fila, QString());
        }
    }
    // Recipients missing from their master file are created only when the user agrees, and
    // the save is tried once more after that.
    bool creats = false;
    // Runs at most twice. First pass: missing recipients are found, the user agrees, they are
    // created and the state is restored. Second pass: success or another error leaves the loop,
    // and the same error again returns because creats is already true.
    for (;;) {
        // Kept because ending the edit can change fEstat, and the second attempt must start from
        // the same state, new or being changed.
        const tEstat abans = fEstat;
        AcabaEdicioReixa();
        if (fTipusError != bdErr_ClaveForaneaNoExistente)
            break;
        const QList<qint64> falten = BackEnd()->DestinatarisInexistents(Reixa);
        // creats is tested first, so the user is asked only once. An empty list means the refused
        // key is not a recipient that could be created here.
        if (creats || falten.isEmpty() || !ConfirmaCrearDestinataris(falten))
            return;
        QString error;
        if (!BackEnd()->CreaDestinataris(falten, error)) {
            Avisa(0, QStringLiteral("No se ha podido crear el destinatario %1.").arg(error));
            return;
        }
        creats = true;
        SetEstat(abans);
    }
    // Only a save without error moves to the button bar. With an error the position stays where it
    // was and the back end's message is shown, if it has one.
    if (fTipusError == bdErr_No) {
        CalculaSumes();
        SetPosicio(poMRBotons);
    } else if (!BackEnd()->MissatgeErrorGrava.isEmpty()) {
        Avisa(0, BackEnd()->MissatgeErrorGrava);
    }
}

// On the button bar it deletes the whole day after asking; elsewhere the base handler acts and the
// totals are recomputed.
void TKDLNMF::BotoSUPClick()
{
    if (fPosicio != poMRBotons || fEstat == etBuit) {
        TZ72MantGridF::BotoSUPClick();
        CalculaSumes();
        return;
    }
    if (!TeDretModificar() || !ConfirmaEsborrarDia())
        return;
    QString llista;
    DonaCampCodi(llista);
    // If the deletion fails the window keeps the day on screen, as nothing has been blanked yet.
    if (!BackEnd()->EsborraoRenombra(vLlistaObj, llista, false)) {
        Avisa(0, BackEnd()->MissatgeErrorGrava);
        return;
    }
    // PosaTotEnBlanc asks the back end again whether shipments remain, so the INI and FIN flags
    // are up to date before the state becomes etBuit.
    PosaTotEnBlanc();
    SetEstat(etBuit);
    TornaAlCodi();
}

bool TKDLNMF::ConfirmaCrearDestinataris(const QList<qint64>& parNumeros)
{
    QStringList n;
    for (qint64 x : parNumeros)
        n << QString::number(x);
    const QString text = Text(40529, "Estos destinatarios no existen en su fichero:") + u'\n' + n.join(QStringLiteral(", ")) +
                         u'\n' + Text(40530, "¿Desea crearlos con los valores predefinidos?");
    // No is the default button, and an answer other than Yes creates nothing.
    return MostraMissatge(text, mtConfirmation, mbYes | mbNo, 0, Text(40500, "Gestión de Envíos"), bdNo) == mrYes;
}

bool TKDLNMF::ConfirmaEsborrarDia()
{
    // Cancel is the default, so a hasty Enter does not delete the day.
    return MostraMissatge(Text(40522, "¿Desea anular todos los envíos de este día?"), mtConfirmation, mbOK | mbCancel, 0,
                          Text(40500, "Gestión de Envíos"), bdCancelar) == mrOk;
}

// The first argument, a message number in some calls, is ignored; only the text is shown.
void TKDLNMF::Avisa(int, const QString& parTexte)
{
    MostraMissatge(parTexte, mtWarning, mbOK, 0, Text(40500, "Gestión de Envíos"), bdAceptar);
}

// Lists the lines about to be pasted by their first four columns. The value after the last column
// is the mark EnganxaLinies appended: "S" lines are indented, while the others carry a cross and
// will be left out.
bool TKDLNMF::ConfirmaEnganxar(const QList<QStringList>& parLinies)
{
    QStringList t;
    for (const QStringList& l : parLinies)
        t << (l.value(tKDLNMF_B::NumColumnes) == QLatin1String("S") ? QStringLiteral("  ") : QStringLiteral("× ")) +
                 l.mid(0, 4).join(QStringLiteral("  "));
    return MostraMissatge(Text(170, "Pegar Líneas") + u'\n' + t.join(u'\n'), mtConfirmation, mbOK | mbCancel, 0,
                          windowTitle(), bdAceptar) == mrOk;
}

// The date and title that the three processes opened from this window receive. The date is invalid
// if the field cannot be read.
tZ72Opcions OpcionsDeLaFinestra(const TKDLNMF* f)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Fecha_Envio"), f->DataEnviament());
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), f->windowTitle());
    return o;
}

void TKDLNMF::ObreActualitzacioAutomatica()
{
    // A result other than 1 leaves the window untouched. The reload further down is for an empty
    // window, since EntraData does nothing in the other states.
    if (MostraTractamentAmbOpcions(ClasseTractament<TKDLNAAF>(), OperacioEnviaments, AjudaActualitzacioAutomaticaEnviaments,
                                   OpcionsDeLaFinestra(this)) != 1)
        return;
    // The day is loaded again, its new shipments with it.
    if (fEstat == etBuit)
        EntraData();
}

void TKDLNMF::ObreAnulacioGlobal()
{
    MostraTractamentAmbOpcions(ClasseTractament<TKDLNAGF>(), OperacioEnviaments, AjudaAnulacioGlobalEnviaments,
                               OpcionsDeLaFinestra(this));
}

void TKDLNMF::ObreAgencies()
{
    MostraTractamentAmbOpcions(ClasseTractament<TKDLNAEF>(), OperacioEnviaments, AjudaEnviaments, OpcionsDeLaFinestra(this));
}

// Without an option the report receives the window's title; with one, such as direct printing,
// that option is set to "S" and no title is passed.
void TKDLNMF::ObreInforme(const QString& parOpcioDirecta)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("Fecha_Envio"), DataEnviament());
    if (parOpcioDirecta.isEmpty())
        o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), windowTitle());
    else
        o.fPosaValorOpcio(parOpcioDirecta, QStringLiteral("S"));
    MostraLlistat(ClasseLlista<TKDLNREF>(), OperacioEnviaments, AjudaEnviaments, o);
}

void TKDLNMF::BotoINSClick()
{
    if (!BotoINS->isEnabled())
        return;
    // The button's number reflects the last refresh. The second condition looks at the clipboard
    // itself, so rows copied since then are pasted too.
    if (BotoINS->property("tag").toInt() == 19303 || (EsPosicioReixa() && Reixa->NumFilesSeleccionades() == 0 &&
                                                      tZ72Clipboard::ClipboardTeFormat(FormatPortapapersEnviaments)))
        EnganxaLinies();
    else
        CopiaLinies();
}

void TKDLNMF::CopiaLinies()
{
    RegistraClassesPortapapersKDLNMF();
    TDadesClipBoardKDLNMF dades;
    // On the bar, or with nothing selected, the whole day is copied; otherwise just the selected
    // rows. Blank rows are skipped in both cases.
    const bool totes = fPosicio == poMRBotons || Reixa->NumFilesSeleccionades() == 0;
    for (int r = 0; r < Reixa->RowCount(); ++r) {
        if (Reixa->EstaFilaBuida(r) || (!totes && !Reixa->EstaFilaSeleccionada(r)))
            continue;
        // Columns are stored in grid order, hidden ones included, so a pasted row recovers its
        // telephones and town without a new lookup.
        QStringList c;
        for (int col = 0; col < tKDLNMF_B::NumColumnes; ++col)
            c << Reixa->Cells(col, r);
        (new TDadesClipBoardKDLNMFLin(&dades))->SetCells(c);
    }
    tZ72Clipboard::SetZ72Component(FormatPortapapersEnviaments, dades);
    // The clipboard now holds shipment rows, which can turn Insert from copy into paste.
    RefrescaBotonsSegonsPosicio();
}

// Inserts the clipboard's rows at the current row and returns whether at least one went in. Rows
// with an unknown recipient are left out, after the user has confirmed.
bool TKDLNMF::EnganxaLinies()
{
    RegistraClassesPortapapersKDLNMF();
    const std::unique_ptr<tZ72DadesClipboard> dades = tZ72Clipboard::GetZ72Component(FormatPortapapersEnviaments);
    if (!dades || !qobject_cast<TDadesClipBoardKDLNMF*>(dades.get()))
        return false;
    QList<QStringList> linies;
    bool totesBones = true;
    for (QObject* o : dades->Linies()) {
        auto* l = qobject_cast<TDadesClipBoardKDLNMFLin*>(o);
        if (l == nullptr)
            continue;
        QStringList c = l->Cells();
        const QString desti = c[tKDLNMF_B::cDestinatari].trimmed();
        // A blank recipient is accepted; only a number the back end does not know makes the line
        // bad.
        const bool bona = Buit(desti) || BackEnd()->ValidaDestinatari(TextAEnter64(desti)).has_value();
        totesBones = totesBones && bona;
        // The mark goes after the column values, at index NumColumnes, where ConfirmaEnganxar and
        // the loop below read it.
        c << (bona ? QStringLiteral("S") : QStringLiteral("N"));
        linies << c;
    }
    // The question appears only when some line is bad. If all are bad and the user accepts,
    // nothing is inserted and the result is false.
    if (linies.isEmpty() || (!totesBones && !ConfirmaEnganxar(linies)))
        return false;
    // The current row can be -1 when there is none; pasting then starts at the top.
    int fila = std::max(0, Reixa->Row());
    int posades = 0;
    for (const QStringList& c : linies) {
        if (c.value(tKDLNMF_B::NumColumnes) != QLatin1String("S"))
            continue;
        // Adding the count keeps the copied order: two lines pasted at row 3 land in rows 3 and 4,
        // and the old row 3 moves to 5.
        Reixa->InsertaFila(fila + posades);
        for (int col = 0; col < tKDLNMF_B::NumColumnes; ++col)
            Reixa->SetCells(col, fila + posades, c.value(col));
        ++posades;
    }
    if (posades == 0)
        return false;
    // The cells were written from code and not typed, so the grid is told explicitly that it has
    // changes.
    Reixa->UsuariHaModificat = true;
    // The cursor goes to the row after the last pasted one, or to the last row if there is none:
    // after two lines at row 3 it is row 5, or 4 when the grid ends there.
    Reixa->Posiciona(0, std::min(fila + posades, Reixa->RowCount() - 1));
    CalculaSumes();
    return true;
}

// Opens the window on a given day from elsewhere. Lack of access, or an exception on the way, ends
// it quietly, and the caller gets no result.
void TKDLNMF::KDMostraTramesa(const QDate& parData)
{
    try {
        if (NivellAccesOperacio(OperacioEnviaments) == AcNingun)
            return;
        ObreFinestraMDI(KDLNMF, OperacioEnviaments);
        if (KDLNMF == nullptr)
            return;
        // A day already on screen is left through its own button first. If the window is not empty
        // after that, the requested date is not loaded and the current day stays.
        if (KDLNMF->fEstat != etBuit && KDLNMF->BotoINT->isEnabled())
            KDLNMF->BotoINTClick();
        if (KDLNMF->fEstat == etBuit && parData.isValid()) {
            KDLNMF->Codi->SetTextSenseFormat(parData.toString(QStringLiteral("dd/MM/yy")));
            KDLNMF->EntraData();
        }
    } catch (...) {
    }
}

void MostraEnviaments() { ObreFinestraMDI(KDLNMF, OperacioEnviaments); }

// The order must match SetCells and the grid's columns, because copy and paste go by position and
// not by name.
QStringList TDadesClipBoardKDLNMFLin::Cells() const
{
    return {ColAlb, ColCli, ColEmp, ColDom, ColRuta, ColPorts, ColPaquets, ColPes, ColImport, ColTel, ColLoc};
}

void TDadesClipBoardKDLNMFLin::SetCells(const QStringList& c)
{
    // value() gives an empty string past the end, so a list shorter than expected leaves the
    // remaining fields blank.
    ColAlb = c.value(0);
    ColCli = c.value(1);
    ColEmp = c.value(2);
    ColDom = c.value(3);
    ColRuta = c.value(4);
    ColPorts = c.value(5);
    ColPaquets = c.value(6);
    ColPes = c.value(7);
    ColImport = c.value(8);
    ColTel = c.value(9);
    ColLoc = c.value(10);
}

void RegistraClassesPortapapersKDLNMF()
{
    // The static initialiser registers both classes on the first call only, so every clipboard
    // function can call this without keeping track.
    static const bool fet = [] {
        RegistraClasseClipboard<TDadesClipBoardKDLNMF>();
        RegistraClasseClipboard<TDadesClipBoardKDLNMFLin>();
        return true;
    }();
    Q_UNUSED(fet);
}

// Decodes clipboard bytes into rows without touching a window. Data of another kind gives an empty
// list, and the rows carry no check of the recipient or mark, unlike those EnganxaLinies prepares.
QList<QStringList> LlegeixLiniesEnviaments(const QByteArray& parDades)
{
    RegistraClassesPortapapersKDLNMF();
    QList<QStringList> r;
    const std::unique_ptr<tZ72DadesClipboard> d = tZ72Clipboard::Descodifica(FormatPortapapersEnviaments, parDades);
    if (!d || !qobject_cast<TDadesClipBoardKDLNMF*>(d.get()))
        return r;
    for (QObject* o : d->Linies())
        if (auto* l = qobject_cast<TDadesClipBoardKDLNMFLin*>(o))
            r << l->Cells();
    return r;
}
