/*
 * Lets the user search inside a database grid: a dialog asks for a column, a value and a result
 * mode, and static handlers plugged into the grid then locate a row or filter the list. The dialog
 * and the handlers talk only through a tZ72Opcions object: the grid goes in as "dbgrid", and
 * "camp", "valor" and the mode flags come back. AplicaBusquedaEdGlo turns those into a cursor move
 * or a filter and records it in a state kept per grid. Continue, "is searching" and cancel read
 * that state, so they depend on a search having been applied first.
 */
#include "Z72.Finestres.BuscaDBGrid.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QKeyEvent>
#include <QRegularExpression>

namespace {

// Result mode last accepted with OK, shared by every grid for as long as the program runs. 0
// locates from the current row, 1 from the first row, 2 filters; the next dialog opens on it.
int gUltimTipus = 0;

// What a grid is searching now.
enum class TipusValor { Text, Numero, Data };
// Locating and filtering by text leave separate traces here: Localitzant permits stepping to
// further matches, FiltreText says that the model's filter was changed and must be restored.
// State, date and number filters are not recorded here; they live in the grid's FiltreAfegit2.
struct EstatBusca {
    bool Localitzant = false;   // a located value can be stepped through
    int Columna = -1;
    TipusValor Tipus = TipusValor::Text;
    QVariant Valor;             // text pattern, Money or QDate
    bool FiltreText = false;    // a bound text condition was added to the grid's filter
    // Meaningful only while FiltreText is true: the filter the model had before the first text
    // search, put back on cancel or before locating.
    tZ72DBGridFiltre FiltreAnterior;
};

// A function-local static, so the table is created on first use. Handlers that only ask about a
// grid use find() on it, which adds no entry for grids never searched.
QHash<const tZ72DBGrid*, EstatBusca>& Estats()
{
    static QHash<const tZ72DBGrid*, EstatBusca> estats;
    return estats;
}

// Creates the state on first use. The returned reference points into a QHash, so it must not be
// kept across the adding or removal of another grid's entry.
EstatBusca& EstatDe(tZ72DBGrid* parGrid)
{
    auto& estats = Estats();
    // Connected once per grid, just before its entry is inserted. Without the removal, a new grid
    // allocated at the same address would inherit the old one's search.
    if (!estats.contains(parGrid))
        QObject::connect(parGrid, &QObject::destroyed, [parGrid] { Estats().remove(parGrid); });
    return estats[parGrid];
}

// An amount as text with "." for decimals and no thousands separator.
QString TextImport(const Money& m)
{
    // Units are ten-thousandths: 125000 gives "12" and a fraction of 5000, trimmed to "12.5". The
    // fraction is padded to four digits before trimming, so -500 becomes "0500", then "05", and
    // the result is "-0.05".
    const qint64 u = m.units();
    const qint64 abs = u < 0 ? -u : u;
    QString t = QString::number(abs / 10000);
    const qint64 frac = abs % 10000;
    if (frac != 0) {
        QString d = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (d.endsWith(u'0'))
            d.chop(1);
        t += u'.' + d;
    }
    // The sign is added last because the whole part alone would lose it for amounts between -1 and
    // 0.
    return u < 0 ? u'-' + t : t;
}

// The field bound to a grid column; empty for calculated columns.
QString CampColumna(tZ72DBGrid* parGrid, int parCol)
{
    return parGrid->ObtePropietatsDBCelda(parCol).CampTaula;
}

// Whether a shown value matches what is sought.
bool Coincideix(const EstatBusca& e, const QVariant& parValor)
{
    // Null and invalid cells match nothing, whatever the pattern, even a lone "%".
    if (!parValor.isValid() || EsVariantNull(parValor))
        return false;
    switch (e.Tipus) {
    case TipusValor::Numero: {
        Money m;
        if (parValor.canConvert<Money>() && parValor.metaType() == QMetaType::fromType<Money>())
            m = parValor.value<Money>();
        else
            m = Money::fromDouble(parValor.toDouble());
        // Both sides are compared as Money, so a cell delivered as a double is converted first
        // instead of being compared in floating point.
        return m == e.Valor.value<Money>();
    }
    case TipusValor::Data: {
        // A date-time cell loses its time of day here, so any hour of the sought day matches.
        const QDate d = parValor.metaType().id() == QMetaType::QDateTime ? parValor.toDateTime().date() : parValor.toDate();
        return d == e.Valor.toDate();
    }
    case TipusValor::Text: {
        // "%" and "*" stand for any characters; the match may lie anywhere when the pattern
        // starts with one, else at the start.
        const QString patro = e.Valor.toString();
        // Every character except the wildcards is escaped, so "a.b" looks for a real dot. "%ab%c"
        // becomes \A(?:.*ab.*c): case is ignored, and nothing anchors the end, so trailing text is
        // accepted.
        QString re;
        for (const QChar c : patro)
            re += (c == u'%' || c == u'*') ? QStringLiteral(".*") : QRegularExpression::escape(QString(c));
        const QRegularExpression expressio(QStringLiteral("\\A(?:") + re + u')',
                                           QRegularExpression::CaseInsensitiveOption);
        return expressio.match(parValor.toString()).hasMatch();
    }
    }
    return false;
}

// The first row from parDesde in the direction given whose value matches; -1 when none.
int BuscaFila(tZ72DBGrid* parGrid, const EstatBusca& e, int parDesde, bool parEndavant)
{
    // The exact count is requested before rowCount() is read, since that number bounds the loop. A
    // start outside the rows, such as -1 or n, returns -1 without reading a cell, which lets
    // callers pass "current row plus or minus one" unchecked.
    QAbstractItemModel* model = parGrid->Model();
    parGrid->Model()->ComptaExacte();
    const int n = model->rowCount();
    for (int f = parDesde; f >= 0 && f < n; f += parEndavant ? 1 : -1)
        if (Coincideix(e, parGrid->ObteValorDBFilaActiva(e.Columna, f)))
            return f;
    return -1;
}

// Takes a text number of the language table. The searches here use 493 when no box is ticked, 494
// when the first search finds nothing and 495 when there is no further match.
void Missatge(int parId, int parTipus)
{
    MostraMissatge(Idioma().LlegeixText(parId), parTipus, mbOK, 2, Idioma().LlegeixText(100), 0);
}

// Indexed by position: the letters follow the order of the radio items, so item 3 of RadioSII
// gives "E". Reordering the items or the string alone would search for the wrong code.
// AplicaBusquedaEdGlo also uses both strings as the list of codes allowed into SQL.
const char* const LletresEstat = "PCIEBX";
const char* const CodisContrast = "12345P";

}  // namespace

// ---- Dialog ---------------------------------------------------------------------------------

TZ72BuscaDinsDBGrid::TZ72BuscaDinsDBGrid(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72BuscaDinsDBGrid"));
    PosaTag(Titol, 490);
    Titol->SetCaption(QStringLiteral("Buscar"));

    auto etiqueta = [this](int tag, const QString& text, int x, int y) {
        auto* l = new tZ72Label(this);
        PosaTag(l, tag);
        l->SetCaption(text);
        l->move(x, y);
        return l;
    };
    LTipus = etiqueta(498, QStringLiteral("Mostrar Resultados"), 24, 56);
    RTipus = new tZ72RadioGroup(this);
    RTipus->setObjectName(QStringLiteral("RTipus"));
    PosaTag(RTipus, 497);
    RTipus->SetItems({QStringLiteral("A partir de registro &actual"), QStringLiteral("A partir de &primer registro"),
                      QStringLiteral("Sólo &mostrar registros coincidentes")});
    RTipus->setGeometry(24, 74, 546, 80);
    RTipus->OnClick = [this](tZ72RadioGroup*) { RTipusClick(); };

    LCamp = etiqueta(491, QStringLiteral("&Columna"), 24, 170);
    ComboCampo = new tZ72ComboBox(this);
    ComboCampo->setObjectName(QStringLiteral("ComboCampo"));
    ComboCampo->setGeometry(120, 166, 300, 24);
    LCamp->setBuddy(ComboCampo);
    connect(ComboCampo, &QComboBox::currentIndexChanged, this, [this] { ComboCampoChange(); });

    // EValor, ECheckValor, the two radio groups and the two panels occupy the same area of the
    // window. ComboCampoChange and MostraSelectorsSII decide which one shows.
    LValor = etiqueta(492, QStringLiteral("&Valor"), 24, 204);
    EValor = new tZ72Edit(this);
    EValor->setObjectName(QStringLiteral("EValor"));
    EValor->setGeometry(120, 200, 300, 24);
    // The filter lets Up and Down in the value box change the column; see eventFilter.
    EValor->installEventFilter(this);
    LValor->setBuddy(EValor);
    ECheckValor = new tZ72CheckBox(this);
    ECheckValor->setObjectName(QStringLiteral("ECheckValor"));
    ECheckValor->setGeometry(120, 200, 24, 24);
    ECheckValor->hide();

    // Takes the addresses of the member pointers and fills them in, three boxes per row: the fifth
    // (i = 4) goes to x 150, y 28. All start ticked, which means "no restriction" until the user
    // unticks one.
    auto creaPanell = [this](const char* nom, QList<tZ72CheckBox**> caselles) {
        auto* p = new QWidget(this);
        p->setObjectName(QLatin1String(nom));
        p->setGeometry(120, 200, 450, 60);
        int i = 0;
        for (tZ72CheckBox** c : caselles) {
            *c = new tZ72CheckBox(p);
            (*c)->setGeometry((i % 3) * 150, (i / 3) * 28, 146, 24);
            (*c)->SetChecked(true);
            ++i;
        }
        p->hide();
        return p;
    };
    RadioSII = new tZ72RadioGroup(this);
    RadioSII->setObjectName(QStringLiteral("RadioSII"));
    PosaTag(RadioSII, 496);
    RadioSII->SetColumns(3);
    RadioSII->SetItems({QStringLiteral("Pendiente"), QStringLiteral("Aceptado"), QStringLiteral("No Aceptado"),
                        QStringLiteral("Aceptado parcial"), QStringLiteral("Borrado pendiente"),
                        QStringLiteral("Borrado aceptado")});
    RadioSII->SetItemIndex(0);
    RadioSII->setGeometry(120, 196, 450, 70);
    RadioSII->hide();
    // Creation order sets the position on screen and the tab order, and differs from the letter
    // order of LletresEstat. BotoINTClick therefore lists the boxes again in letter order.
    PanellSII = creaPanell("PanellSII", {&CheckSII_EstatP, &CheckSII_EstatI, &CheckSII_EstatB, &CheckSII_EstatC,
                                         &CheckSII_EstatE, &CheckSII_EstatX});
    RadioSIIContrast = new tZ72RadioGroup(this);
    RadioSIIContrast->setObjectName(QStringLiteral("RadioSIIContrast"));
    PosaTag(RadioSIIContrast, 499);
    RadioSIIContrast->SetColumns(3);
    RadioSIIContrast->SetItems({QStringLiteral("No Contrastable"), QStringLiteral("En proceso"),
                                QStringLiteral("No Contrastada"), QStringLiteral("Contr.parcialmente"),
                                QStringLiteral("Contrastada"), QStringLiteral("Pendiente consulta")});
    RadioSIIContrast->SetItemIndex(0);
    RadioSIIContrast->setGeometry(120, 196, 450, 70);
    RadioSIIContrast->hide();
    PanellSIIContrast =
        creaPanell("PanellSIIContrast", {&CheckSII_Constrast1, &CheckSII_Constrast3, &CheckSII_Constrast5,
                                         &CheckSII_Constrast2, &CheckSII_Constrast4, &CheckSII_ConstrastBlanc});

    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
}

// Reads the options the caller prepared, fills the column list and prepares the value box for the
// column chosen. The grid must be known before the list is filled, as the columns and their
// formats come from it.
void TZ72BuscaDinsDBGrid::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    RTipus->SetItemIndex(gUltimTipus);
    resize(600, 312 + BotoESC->height() + 10);
    // The grid travels as a number holding its address, written by IniciaBusquedaEdGlo. It must
    // stay alive while the dialog is open.
    DBGrid = reinterpret_cast<tZ72DBGrid*>(Opcions.fBuscaValorOpcio(QStringLiteral("dbgrid")).toLongLong());
    // Without "numtaula" the value is -1, and ComboCampoChange then takes the format from the grid
    // column instead of the dictionary.
    NumTaula = Opcions.ExisteixOpcio(QStringLiteral("numtaula"))
                   ? Opcions.fBuscaValorOpcio(QStringLiteral("numtaula")).toInt()
                   : -1;
    if (DBGrid) {
        const QString color = QStringLiteral("color: %1;").arg(QColorGrid(DBGrid->Color()).name());
        Titol->setStyleSheet(color);
        RTipus->SetColorMarcs(DBGrid->Color());
        RadioSII->SetColorMarcs(DBGrid->Color());
        RadioSIIContrast->SetColorMarcs(DBGrid->Color());
    }
    if (Opcions.ExisteixOpcio(QStringLiteral("helpcontext")))
        setProperty("HelpContext", Opcions.fBuscaValorOpcio(QStringLiteral("helpcontext")).toInt());
    const int caption = Opcions.fBuscaValorOpcio(QStringLiteral("captionfinestra")).toInt();
    if (caption > 0)
        setWindowTitle(Idioma().LlegeixText(caption));

    // The columns offered: visible, bound to a field that is not a marker ("*...").
    ComboCampo->blockSignals(true);
    // Titles and fields are collected in parallel, so an item's index points to the same column in
    // both. ColumnaEscollida repeats this walk with the same skipping rule; the two must change
    // together.
    QStringList titols, camps;
    int seleccionat = 0;
    if (DBGrid) {
        const int activa = DBGrid->ColumnaActiva();
        for (int v = 0; v < DBGrid->VisibleColCount(); ++v) {
            const int col = DBGrid->ColIndex(v);
            const QString camp = CampColumna(DBGrid, col);
            if (camp.isEmpty() || camp.startsWith(u'*'))
                continue;
            // The grid's active column is preselected. If it is not offered, because it is
            // calculated or a marker, the first item stays selected.
            if (col == activa)
                seleccionat = int(camps.size());
            titols << DBGrid->Model()->headerData(col, Qt::Horizontal).toString();
            camps << camp;
        }
    }
    ComboCampo->SetItems(titols);
    ComboCampo->SetItemsFitxer(camps);
    ComboCampo->setCurrentIndex(titols.isEmpty() ? -1 : seleccionat);
    ComboCampo->blockSignals(false);
    // Signals were blocked while the list was filled, so the value box is set up once here, with
    // titles and fields complete.
    ComboCampoChange();

    // One text holds the six captions separated by "|", in the order the boxes were created. A
    // missing part leaves an empty caption, since value(i) returns an empty string past the end.
    const QStringList estats = Idioma().LlegeixTextiHint(496, false).split(u'|');
    const QList<tZ72CheckBox*> casellesEstat{CheckSII_EstatP, CheckSII_EstatI, CheckSII_EstatB,
                                             CheckSII_EstatC, CheckSII_EstatE, CheckSII_EstatX};
    for (int i = 0; i < casellesEstat.size(); ++i)
        casellesEstat.at(i)->SetCaption(estats.value(i));
    const QStringList contrast = Idioma().LlegeixTextiHint(499, false).split(u'|');
    const QList<tZ72CheckBox*> casellesContrast{CheckSII_Constrast1, CheckSII_Constrast3, CheckSII_Constrast5,
                                                CheckSII_Constrast2, CheckSII_Constrast4, CheckSII_ConstrastBlanc};
    for (int i = 0; i < casellesContrast.size(); ++i)
        casellesContrast.at(i)->SetCaption(contrast.value(i));

    // A child reports isVisible() as false until its window is shown, so isHidden() is what tells
    // whether the value box was hidden on purpose by ComboCampoChange.
    if (EValor->isVisible() || !EValor->isHidden())
        EValor->setFocus();
    else
        BotoINT->setFocus();
}

// Hides the buttons for record navigation and editing, which have no role in this dialog, and
// disables F3 after the base class has made its own changes.
void TZ72BuscaDinsDBGrid::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TZ72TRAREspecialF::PreparaModificacions(parModificacions);
    for (const tControlsAModificar amagat :
         {tBotoF2, tBotoF4, tBotoINS, tBotoSUP, tBotoINI, tBotoFIN, tBotoANT, tBotoSIG})
        parModificacions[amagat].pVisible = false;
    parModificacions[tBotoF3].pEnabled = false;
}

void TZ72BuscaDinsDBGrid::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    TZ72TRAREspecialF::AplicaModificacions(parModificacions);
}

int TZ72BuscaDinsDBGrid::UltimTipus() { return gUltimTipus; }

// Looks at the third to fifth characters of the table name, ignoring case: "ABSII01" qualifies,
// "SII01" does not. Without a grid the answer is false.
bool TZ72BuscaDinsDBGrid::EsTaulaSII() const
{
    if (!DBGrid)
        return false;
    return DBGrid->NomTaulaSegonsNomTaulaoSQL().mid(2, 3).toUpper() == QLatin1String("SII");
}

// Turns the combo index back into a grid column by counting only the columns FormCreate offered.
// With fields A, "*X", B, item 1 is the column of B, not the second visible one. Returns -1 with
// no grid or no matching item.
int TZ72BuscaDinsDBGrid::ColumnaEscollida() const
{
    if (!DBGrid)
        return -1;
    const int item = ComboCampo->currentIndex();
    int n = -1;
    for (int v = 0; v < DBGrid->VisibleColCount(); ++v) {
        const int col = DBGrid->ColIndex(v);
        const QString camp = CampColumna(DBGrid, col);
        if (camp.isEmpty() || camp.startsWith(u'*'))
            continue;
        if (++n == item)
            return col;
    }
    return -1;
}

// parQuin is 0 for none, 1 for the state selectors and 2 for the contrast ones. Locating seeks a
// single code, hence the radio group; filtering accepts several, hence the panel of boxes. With 0
// the plain value box is not brought back; that is left to ComboCampoChange.
void TZ72BuscaDinsDBGrid::MostraSelectorsSII(int parQuin)
{
    const bool mode2 = RTipus->ItemIndex() == 2;
    RadioSII->setVisible(parQuin == 1 && !mode2);
    PanellSII->setVisible(parQuin == 1 && mode2);
    RadioSIIContrast->setVisible(parQuin == 2 && !mode2);
    PanellSIIContrast->setVisible(parQuin == 2 && mode2);
    if (parQuin != 0) {
        EValor->hide();
        ECheckValor->hide();
    }
}

// Starts from the plain, empty text box and then adapts it to the column, so whatever was typed
// for the previous column is lost. BotoINTClick later relies on the type set here to convert the
// value.
void TZ72BuscaDinsDBGrid::ComboCampoChange()
{
    const int col = ColumnaEscollida();
    fValorsColumnaMarca.clear();
    MostraSelectorsSII(0);
    ECheckValor->hide();
    EValor->show();
    EValor->setText(QString());
    if (!DBGrid || col < 0)
        return;
    const tZ72GridPropietatsCelda p = DBGrid->ObtePropietatsDBCelda(col);
    // The dictionary entry is used only when the table number is inside the loaded list; otherwise
    // def is null and the grid's own cell properties decide.
    tZ72DadesDeThread* ctx = GLOB().ThreadPrincipal.get();
    const tZ72DefTaula* def =
        NumTaula >= 0 && ctx && NumTaula < int(ctx->Taules.size()) ? &ctx->Taules[size_t(NumTaula)] : nullptr;
    if (!def) {
        // Exactly one ";" means a column with two possible values, so a check box replaces the
        // text. With "N;S", unticked asks for part 1 and ticked for part 2. A non-empty
        // fValorsColumnaMarca is what tells BotoINTClick to read the box.
        if (p.ValorsColumnaMarca.count(u';') == 1) {
            EValor->hide();
            ECheckValor->show();
            ECheckValor->SetChecked(false);
            LValor->setBuddy(ECheckValor);
            fValorsColumnaMarca = p.ValorsColumnaMarca;
            return;
        }
        LValor->setBuddy(EValor);
        EValor->SetTipus(p.Tipus);
        EValor->SetTipusBoto(p.Tipus == tData ? TbDesplegaCalendari : TbCapBoto);
        EValor->Longitud = p.LongitudInt() > 0 ? p.LongitudInt() : 30;
        EValor->LongitudDecimals = p.DecimalsInt();
        EValor->DataAmbAny4Digits = p.DataAmbAny4Digits;
    } else {
        const QString camp = p.CampTaula.toUpper();
        // These two fields hold codes from a fixed list, so the selectors replace free text and
        // the rest of the set-up is skipped.
        if (EsTaulaSII() && camp == QLatin1String("R_ESTADO")) {
            MostraSelectorsSII(1);
            return;
        }
        if (EsTaulaSII() && camp == QLatin1String("R_CONTRASTE")) {
            MostraSelectorsSII(2);
            return;
        }
        LValor->setBuddy(EValor);
        // A field missing from the dictionary falls back on the type, length and decimals of the
        // grid column.
        const int idx = def->DefCamps.IndexOf(camp);
        const tZ72DefinicioCamp* dc = idx >= 0 ? def->DefCamps.Items(idx) : nullptr;
        const tZ72TipusDada tipus = dc ? dc->Tipus : p.Tipus;
        EValor->SetTipus(tipus);
        EValor->SetTipusBoto(tipus == tData ? TbDesplegaCalendari : TbCapBoto);
        EValor->Longitud = dc ? dc->Longitud : p.LongitudInt();
        EValor->LongitudDecimals = dc ? dc->Decimals : p.DecimalsInt();
        EValor->DataAmbAny4Digits = false;
        // For this field the length and the four-digit year setting come from the grid even though
        // the dictionary knows it.
        if (camp == QLatin1String("M_FECHA_AM")) {
            EValor->Longitud = p.LongitudInt();
            EValor->DataAmbAny4Digits = p.DataAmbAny4Digits;
        }
    }
    // A length of 0 would let nothing be typed, so 30 is used instead.
    EValor->SetMaxLength(EValor->Longitud > 0 ? EValor->Longitud : 30);
    // Wide enough for the length plus two characters, at least 60 pixels but no wider than the
    // combo: length 10 with 7-pixel characters gives 84.
    EValor->resize(qMin(ComboCampo->width(), qMax(60, EValor->fontMetrics().averageCharWidth() * (EValor->Longitud + 2))),
                   EValor->height());
}

void TZ72BuscaDinsDBGrid::RTipusClick()
{
    // Changing the mode swaps radio group and panel, as the mode decides which of them is shown.
    // Here the selector goes by the position in the combo, 0 for state and 1 for contrast; other
    // items run ComboCampoChange, which also empties the value box. Other tables need no change.
    if (EsTaulaSII()) {
        const int item = ComboCampo->currentIndex();
        MostraSelectorsSII(item == 0 ? 1 : item == 1 ? 2 : 0);
        if (item > 1)
            ComboCampoChange();
    }
}

// Writes the search into Opcions and closes with mrOk. The control showing decides the kind of
// value, and the type stored in "valor" (Money, QDate or text) tells AplicaBusquedaEdGlo how to
// compare it.
void TZ72BuscaDinsDBGrid::BotoINTClick()
{
    gUltimTipus = qMax(0, RTipus->ItemIndex());
    // Both flags start as "N", so only the branch taken below can turn one to "S".
    Opcions.fPosaValorOpcio(QStringLiteral("Es_SII_R_ESTADO"), QStringLiteral("N"));
    Opcions.fPosaValorOpcio(QStringLiteral("Es_SII_R_CONTRASTE"), QStringLiteral("N"));
    // Joins the letters of the ticked boxes; box i goes with codis[i], so both lists must be in
    // the same order. Ticking only the first and third state boxes of the list gives "PI".
    auto marcades = [](const QList<tZ72CheckBox*>& caselles, const char* codis) {
        QString s;
        for (int i = 0; i < caselles.size(); ++i)
            if (caselles.at(i)->Checked())
                s += QLatin1Char(codis[i]);
        return s;
    };
    if (PanellSII->isVisibleTo(this)) {
        const QString s = marcades({CheckSII_EstatP, CheckSII_EstatC, CheckSII_EstatI, CheckSII_EstatE,
                                    CheckSII_EstatB, CheckSII_EstatX},
                                   LletresEstat);
        // Nothing ticked would select nothing, so the message is shown and the dialog stays open.
        if (s.isEmpty()) {
            Missatge(493, mtError);
            return;
        }
        Opcions.fPosaValorOpcio(QStringLiteral("camp"), 1);
        Opcions.fPosaValorOpcio(QStringLiteral("Es_SII_R_ESTADO"), QStringLiteral("S"));
        // All six ticked is stored as an empty value, which later produces an empty condition. The
        // list then also keeps rows whose state is null or none of the six codes.
        Opcions.fPosaValorOpcio(QStringLiteral("valor"), s.size() == 6 ? QString() : s);
    } else if (RadioSII->isVisibleTo(this)) {
        const int i = RadioSII->ItemIndex();
        Opcions.fPosaValorOpcio(QStringLiteral("camp"), 1);
        Opcions.fPosaValorOpcio(QStringLiteral("Es_SII_R_ESTADO"), QStringLiteral("S"));
        // qBound keeps the index inside the six letters: an unselected group (-1) gives the first
        // one, "P".
        Opcions.fPosaValorOpcio(QStringLiteral("valor"), QString(QLatin1Char(LletresEstat[qBound(0, i, 5)])));
    } else if (PanellSIIContrast->isVisibleTo(this)) {
        const QString s = marcades({CheckSII_Constrast1, CheckSII_Constrast2, CheckSII_Constrast3,
                                    CheckSII_Constrast4, CheckSII_Constrast5, CheckSII_ConstrastBlanc},
                                   CodisContrast);
        if (s.isEmpty()) {
            Missatge(493, mtError);
            return;
        }
        Opcions.fPosaValorOpcio(QStringLiteral("camp"), 4);
        Opcions.fPosaValorOpcio(QStringLiteral("Es_SII_R_CONTRASTE"), QStringLiteral("S"));
        Opcions.fPosaValorOpcio(QStringLiteral("valor"), s.size() == 6 ? QString() : s);
    } else if (RadioSIIContrast->isVisibleTo(this)) {
        const int i = RadioSIIContrast->ItemIndex();
        Opcions.fPosaValorOpcio(QStringLiteral("camp"), 4);
        Opcions.fPosaValorOpcio(QStringLiteral("Es_SII_R_CONTRASTE"), QStringLiteral("S"));
        Opcions.fPosaValorOpcio(QStringLiteral("valor"), QString(QLatin1Char(CodisContrast[qBound(0, i, 5)])));
    } else {
        Opcions.fPosaValorOpcio(QStringLiteral("camp"), ColumnaEscollida());
        if (!fValorsColumnaMarca.isEmpty()) {
            // The mark goes as plain text without a leading "%", so it is matched from the start
            // of the cell.
            Opcions.fPosaValorOpcio(QStringLiteral("valor"),
                                    DonaCampN(fValorsColumnaMarca, ECheckValor->Checked() ? 2 : 1, QStringLiteral(";")));
        } else if (EValor->Tipus() == tData) {
            // Reduced to a QDate on purpose: that type is what selects the date comparison later.
            Opcions.fPosaValorOpcio(QStringLiteral("valor"), DataDeTextOAvui(EValor->text()).date());
        } else if (EValor->Tipus() == tNumeric || EValor->Tipus() == tNumericPositiu || EValor->Tipus() == tMoneda ||
                   EValor->Tipus() == tSubcompte) {
            Opcions.fPosaValorOpcio(QStringLiteral("valor"), QVariant::fromValue(TextAMoneda(EValor->TextSenseFormat())));
        } else {
            // The leading "%" makes the text match anywhere in the cell, and "*" is accepted as a
            // wildcard: "ab*c" is stored as "%ab%c".
            Opcions.fPosaValorOpcio(QStringLiteral("valor"),
                                    QStringLiteral("%") + QString(EValor->TextSenseFormat()).replace(u'*', u'%'));
        }
    }
    // The reader tests only whether these options exist, not their value, so they are added just
    // for the mode chosen. Mode 0 adds neither.
    if (RTipus->ItemIndex() == 1)
        Opcions.fPosaValorOpcio(QStringLiteral("desdeprincipi"), QStringLiteral("S"));
    if (RTipus->ItemIndex() == 2)
        Opcions.fPosaValorOpcio(QStringLiteral("mostrarcoincidents"), QStringLiteral("S"));
    done(mrOk);
}

// Adds steps at the ends of the focus chain: Enter on a panel's last box goes to OK, Backspace on
// its first box to the column list, and from there to the mode. Key is set to 0 to mark it as
// used.
void TZ72BuscaDinsDBGrid::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TZ72TRAREspecialF::FormKeyDown(Key, Shift);
    QWidget* f = focusWidget();
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && (f == CheckSII_EstatX || f == CheckSII_ConstrastBlanc)) {
        BotoINT->setFocus();
        Key = 0;
    } else if (Key == Qt::Key_Backspace && (f == CheckSII_EstatP || f == CheckSII_Constrast1)) {
        ComboCampo->setFocus();
        Key = 0;
    } else if (Key == Qt::Key_Backspace && f == ComboCampo) {
        RTipus->SetFocus();
        Key = 0;
    }
}

bool TZ72BuscaDinsDBGrid::eventFilter(QObject* watched, QEvent* e)
{
    // Up and Down move through the columns without leaving the value box; each move runs
    // ComboCampoChange, which empties it. At either end of the list, or with Shift, the key goes
    // on to the base class.
    if (watched == EValor && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & Qt::ShiftModifier)) {
            if (k->key() == Qt::Key_Down && ComboCampo->currentIndex() < ComboCampo->count() - 1) {
                ComboCampo->setCurrentIndex(ComboCampo->currentIndex() + 1);
                return true;
            }
            if (k->key() == Qt::Key_Up && ComboCampo->currentIndex() > 0) {
                ComboCampo->setCurrentIndex(ComboCampo->currentIndex() - 1);
                return true;
            }
        }
    }
    return TZ72TRAREspecialF::eventFilter(watched, e);
}

// ---- The grid's search handlers -------------------------------------------------------------

void TZ72BuscaDinsDBGrid::ActivaBusquedaTipusEdGloADBGrid(tZ72DBGrid* parDBGRID)
{
    if (!parDBGRID)
        return;
    // The four handlers are static and shared by all grids; each receives its grid as a parameter
    // and finds the state through it.
    parDBGRID->OnDBGRIDBuscaEdGlo_IniciaBusqueda = &TZ72BuscaDinsDBGrid::IniciaBusquedaEdGlo;
    parDBGRID->OnDBGRIDBuscaEdGlo_ContinuaBusqueda = &TZ72BuscaDinsDBGrid::ContinuaBusquedaEdGlo;
    parDBGRID->OnDBGRIDBuscaEdGlo_EstaBuscant = &TZ72BuscaDinsDBGrid::EstaBuscantEdGlo;
    parDBGRID->OnDBGRIDBuscaEdGlo_CancelaBusqueda = &TZ72BuscaDinsDBGrid::CancelaBusquedaEdGlo;
}

bool TZ72BuscaDinsDBGrid::IniciaBusquedaEdGlo(tZ72DBGrid* parDBGRID, tZ72Opcions& parOpcions)
{
    if (!parDBGRID || !parDBGRID->Model())
        return false;
    tZ72DadesDeThread* ctx = GLOB().ThreadPrincipal.get();
    // The same options object carries the input to the dialog and brings the answer back, so it is
    // passed on to AplicaBusquedaEdGlo after OK. Any other result leaves the grid and its earlier
    // search untouched.
    parOpcions.fPosaValorOpcio(QStringLiteral("dbgrid"), qlonglong(reinterpret_cast<quintptr>(parDBGRID)));
    parOpcions.fPosaValorOpcio(QStringLiteral("numtaula"),
                               ctx ? ctx->QuinaTaulaEs(parDBGRID->NomTaulaSegonsNomTaulaoSQL()) : -1);
    if (MostraFinestraModalAmbOpcions<TZ72BuscaDinsDBGrid>(0, parOpcions) != mrOk)
        return false;
    AplicaBusquedaEdGlo(parDBGRID, parOpcions);
    return false;
}

// Works only from the options, without the dialog. With "mostrarcoincidents" it narrows the grid's
// query and reopens it; otherwise it removes the filters of earlier searches and moves the cursor
// to the first match.
bool TZ72BuscaDinsDBGrid::AplicaBusquedaEdGlo(tZ72DBGrid* parDBGRID, const tZ72Opcions& parResultat)
{
    EstatBusca& e = EstatDe(parDBGRID);
    const int col = parResultat.fBuscaValorOpcio(QStringLiteral("camp")).toInt();
    const QVariant valor = parResultat.fBuscaValorOpcio(QStringLiteral("valor"));
    const bool esEstat = parResultat.fBuscaValorOpcio(QStringLiteral("Es_SII_R_ESTADO")).toString() == QLatin1String("S");
    const bool esContrast =
        parResultat.fBuscaValorOpcio(QStringLiteral("Es_SII_R_CONTRASTE")).toString() == QLatin1String("S");
    // Cleared before anything else, so after a filter or a failed search ContinuaBusquedaEdGlo
    // cannot step through an older value.
    e.Localitzant = false;
    e.Columna = col;
    // The metatype of the stored value decides: Money is a number, QDate a date, and anything else
    // is treated as text.
    e.Tipus = valor.metaType() == QMetaType::fromType<Money>() ? TipusValor::Numero
              : valor.metaType().id() == QMetaType::QDate   ? TipusValor::Data
                                                             : TipusValor::Text;
    e.Valor = valor;

    if (parResultat.ExisteixOpcio(QStringLiteral("mostrarcoincidents"))) {
        const QString camp = CampColumna(parDBGRID, col);
        // The grid is closed while its conditions change and opened again at the end, so the query
        // runs with the complete set.
        parDBGRID->SetActive(false);
        if (esEstat || esContrast) {
            // Letters from the program's own fixed lists.
            const QString nomCamp = esEstat ? QStringLiteral("R_ESTADO") : QStringLiteral("R_CONTRASTE");
            // These codes are written straight into the SQL text, so characters outside the fixed
            // list are dropped. "PC" gives (R_ESTADO='P') OR (R_ESTADO='C'); an empty value gives
            // no condition at all.
            const QString permesos = QLatin1String(esEstat ? LletresEstat : CodisContrast);
            QStringList parts;
            for (const QChar c : valor.toString())
                if (permesos.contains(c))
                    parts << QStringLiteral("(%1='%2')").arg(nomCamp, c);
            parDBGRID->FiltreAfegit2 = parts.join(QStringLiteral(" OR "));
        } else if (e.Tipus == TipusValor::Data) {
            parDBGRID->FiltreAfegit2 = camp + u'=' + DataSQL(true, valor.toDate());
        } else if (e.Tipus == TipusValor::Numero) {
            parDBGRID->FiltreAfegit2 = camp + u'=' + TextImport(valor.value<Money>());
        } else {
            // The typed text goes in as a bound LIKE condition of the grid's filter.
            tZ72DBGridFiltre filtre = parDBGRID->Model()->ConstructorSQL().Filtre;
            // Only the first text search saves the filter. A second one starts again from that
            // saved copy, so text conditions replace each other instead of piling up, and cancel
            // still returns to the original.
            if (!e.FiltreText)
                e.FiltreAnterior = filtre;
            else
                filtre = e.FiltreAnterior;
            tZ72DBGridFiltreGrup grup;
            grup.Items << tZ72DBGridFiltreItem{camp, tcf_Like, QString(valor.toString()).replace(u'*', u'%') + u'%'};
            if (filtre.ArrelOr && filtre.Grups.size() > 1) {
                // An OR of two groups cannot take a third condition: keep only ours.
                filtre = tZ72DBGridFiltre();
            }
            // From here at most one earlier group remains when the root was an OR, so switching
            // the root to AND does not change its meaning; it only adds the typed condition to it.
            filtre.ArrelOr = false;
            filtre.Grups << grup;
            parDBGRID->Model()->SetFiltre(filtre);
            e.FiltreText = true;
        }
        // Changing FiltreAfegit2 only alters the grid's member; this call hands it to the model,
        // together with the caller's own FiltreAfegit and its parameters.
        parDBGRID->Model()->SetFiltresAfegits(parDBGRID->FiltreAfegit, parDBGRID->FiltreAfegit2, parDBGRID->ParametresAfegits);
        parDBGRID->SetActive(true);
        return true;
    }

    // Locate.
    if (!parDBGRID->FiltreAfegit2.trimmed().isEmpty() || e.FiltreText) {
        // Locating must run over the whole list, so a filter left by an earlier search is removed
        // first. The grid is reopened only when there was one, which spares a query otherwise.
        parDBGRID->SetActive(false);
        parDBGRID->FiltreAfegit2.clear();
        if (e.FiltreText) {
            parDBGRID->Model()->SetFiltre(e.FiltreAnterior);
            e.FiltreText = false;
        }
        parDBGRID->Model()->SetFiltresAfegits(parDBGRID->FiltreAfegit, parDBGRID->FiltreAfegit2, parDBGRID->ParametresAfegits);
        parDBGRID->SetActive(true);
    }
    if (esEstat || esContrast) {
        // A chosen state or code is sought as the exact text.
        e.Tipus = TipusValor::Text;
    }
    const bool desdePrincipi = parResultat.ExisteixOpcio(QStringLiteral("desdeprincipi"));
    if (desdePrincipi && parDBGRID->Model()->rowCount() > 0)
        parDBGRID->SetFilaActiva(0);
    // The current row itself is included, so a match under the cursor is found at once;
    // ContinuaBusquedaEdGlo is the one that starts a row further on. The lower limit of 0 covers a
    // grid with no active row.
    const int inici = qMax(0, parDBGRID->FilaActiva());
    const int fila = BuscaFila(parDBGRID, e, inici, true);
    if (fila < 0) {
        Missatge(494, mtError);
        return false;
    }
    // Set only after a match, with column, type and value already stored, as stepping uses all of
    // them.
    e.Localitzant = true;
    parDBGRID->SetFilaActiva(fila, col);
    return true;
}

bool TZ72BuscaDinsDBGrid::ContinuaBusquedaEdGlo(tZ72DBGrid* parDBGRID, bool parCapEndavant)
{
    // Starts one row beyond the cursor so the current match is not found again. On the last of 10
    // rows, going forward starts at 10, outside the list, and ends in the "no more" message; the
    // cursor stays put and there is no wrap-around.
    auto it = Estats().find(parDBGRID);
    if (it != Estats().end() && it->Localitzant) {
        const int desde = parDBGRID->FilaActiva() + (parCapEndavant ? 1 : -1);
        const int fila = BuscaFila(parDBGRID, *it, desde, parCapEndavant);
        if (fila >= 0) {
            parDBGRID->SetFilaActiva(fila, it->Columna);
            return true;
        }
    }
    Missatge(495, mtInformation);
    return false;
}

bool TZ72BuscaDinsDBGrid::EstaBuscantEdGlo(tZ72DBGrid* parDBGRID)
{
    // A search counts as active if any of three traces exists: a condition in FiltreAfegit2, a
    // located value or a text filter. The last two are in the per-grid state, which may not exist
    // yet.
    if (!parDBGRID->FiltreAfegit2.trimmed().isEmpty())
        return true;
    auto it = Estats().find(parDBGRID);
    return it != Estats().end() && (it->Localitzant || it->FiltreText);
}

void TZ72BuscaDinsDBGrid::CancelaBusquedaEdGlo(tZ72DBGrid* parDBGRID)
{
    // Remembered before anything is closed, because the grid is reopened at the end only if it was
    // open when the cancel began.
    const bool actiu = parDBGRID->Active();
    auto it = Estats().find(parDBGRID);
    bool refilla = !parDBGRID->FiltreAfegit2.trimmed().isEmpty();
    if (it != Estats().end()) {
        // Ending a located search needs no query: the flag is cleared and the cursor stays on its
        // row.
        it->Localitzant = false;
        if (it->FiltreText) {
            parDBGRID->SetActive(false);
            // Puts back the filter saved before the first text search, including one that the
            // search had to drop entirely.
            parDBGRID->Model()->SetFiltre(it->FiltreAnterior);
            it->FiltreText = false;
            refilla = true;
        }
    }
    // Skipped when only a located value was active, so the grid is not closed and reloaded for
    // nothing. FiltreAfegit, the caller's own condition, is passed on again unchanged.
    if (refilla) {
        parDBGRID->SetActive(false);
        parDBGRID->FiltreAfegit2.clear();
        parDBGRID->Model()->SetFiltresAfegits(parDBGRID->FiltreAfegit, parDBGRID->FiltreAfegit2, parDBGRID->ParametresAfegits);
        if (actiu)
            parDBGRID->SetActive(true);
    }
}
