/*
 * Keeps one article record and the rows that hang from it in other tables in step with the editors
 * and grids of the article window. Opening reads the company options, and these decide the record
 * order, the satellite tables that exist and the grids that are loaded or saved. Moves, saves,
 * inserts and deletes go through the base class or the main table first or last as each needs,
 * with the satellite work fitted around them. The code of the current record links everything, so
 * the main table must be positioned before a grid is loaded or saved. Satellite errors are left as
 * text in ErrorSatellits.
 */
#include "KD.Operacions.MantenimentART_B.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.MemoEx.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

namespace {

// The object's name is lowered before comparing but parNom is not, so callers must pass it in
// lower case: "codi" finds an object named Codi, while "Codi" would find nothing. The first match
// wins.
QObject* Objecte(const tZ72LlistaObjectes& parLlista, const char* parNom)
{
    const QString nom = QString::fromLatin1(parNom);
    for (QObject* o : parLlista)
        if (o && o->objectName().toLower() == nom)
            return o;
    return nullptr;
}

// Gives null both when no object has the name and when the one found is of another class, so
// callers test a single pointer for both cases.
template <class T>
T* Component(const tZ72LlistaObjectes& parLlista, const char* parNom)
{
    return qobject_cast<T*>(Objecte(parLlista, parNom));
}

// Text for a grid cell: null gives an empty string, amounts and dates take the program's own
// format, and the rest is trimmed. Money and dates are tested first because the generic conversion
// at the end would not apply those formats.
QString TextValor(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == qMetaTypeId<Money>())
        return MonedaAText(v.value<Money>());
    if (v.typeId() == QMetaType::QDate)
        return FormataDataCurta(v.toDate());
    return v.toString().trimmed();
}

bool Buit(const QVariant& v)
{
    return !v.isValid() || v.isNull() || EsVariantNull(v);
}

// The table column a grid column is bound to (empty when none).
QString CampColumna(tZ72StringGrid* parGrid, int parCol)
{
    return parGrid->ObtePropietatsCelda(parCol, 0).CampTaula.trimmed().toUpper();
}

// A grid left with no rows keeps one empty row for typing.
void DeixaFilaBuida(tZ72StringGrid* parGrid)
{
    if (parGrid->RowCount() == 0)
        parGrid->SetRowCount(1);
}

}  // namespace

tKDARMF_B::tKDARMF_B(QObject* aOwner) : TZ72MANTRF_B(aOwner)
{
    NomTaula = QStringLiteral("KDART");
    fAnys = std::make_unique<tKDAnysOperacions>(&Context());
}

tKDARMF_B::~tKDARMF_B() = default;

// Gives an empty code when the table is closed or has no rows, so the loaders and savers can ask
// for it without testing the table themselves.
QString tKDARMF_B::CodiActual() const
{
    if (!Taula || !Taula->Active() || Taula->RecordCount() == 0)
        return {};
    return Taula->FieldByName(QStringLiteral("A_CODIGO")).toString().trimmed();
}

// Value stored in A_OTALLCOL. Without sizes and colours it is the code itself, unchanged; with
// them it is the key built from the code, in upper case so that searches and stored keys compare
// equal.
QString tKDARMF_B::ClauOrdenacio(const QString& parCodi) const
{
    if (!Opcions.TallesColors)
        return parCodi;
    QString clau;
    DonaClauOrdenacioTallaColor(&Context(), parCodi, clau);
    return clau.toUpper();
}

// The options are read before the base class opens the table, because the order fields set from
// them must be in place by then. The previous years are prepared afterwards, since they need the
// code of the record the open table stands on.
void tKDARMF_B::ObraTaules()
{
    Opcions = tKDOpcionsArticle::Llegeix(&Context());
    NomTaula = QStringLiteral("KDART");
    // With sizes and colours the variants of a base follow their size and colour order.
    CampsOrdre = Opcions.TallesColors ? QStringList{QStringLiteral("A_OTALLCOL")} : QStringList();
    TZ72MANTRF_B::ObraTaules();
    fAnys->InicialitzaDadesAnyAnterior(CodiActual());
    dal::Connection& connexio = Taula->Connexio();
    // Drops the old table object before testing the option, so that reopening with the option
    // turned off leaves a null pointer. The description methods rely on this and take a null
    // TaulaKDDMM to mean that descriptions are not in use. The table gets its name here but is not
    // opened.
    auto crea = [&](std::unique_ptr<tZ72Taula>& parTaula, bool parActiva, const char* parNom) {
        parTaula.reset();
        if (!parActiva)
            return;
        parTaula = std::make_unique<tZ72Taula>(connexio);
        parTaula->TableName = QString::fromLatin1(parNom);
    };
    crea(TaulaKDDMM, Opcions.Descripcions(), "KDDMM");
    crea(TaulaKDBAR, Opcions.Barems, "KDBAR");
    crea(TaulaKDARA, Opcions.CodisAddicionals, "KDARA");
    crea(TaulaKDNFA, Opcions.NumerosFabricacio, "KDNFA");
    crea(TaulaKDPAR, Opcions.Partides, "KDPAR");
    crea(TaulaKDSMA, Opcions.MultiMagatzem, "KDSMA");
}

// The satellite tables were built on the connection taken from the main table, so they are
// released before the base class closes its own.
void tKDARMF_B::TancaTaules()
{
    for (auto* t : {&TaulaKDDMM, &TaulaKDBAR, &TaulaKDARA, &TaulaKDNFA, &TaulaKDPAR, &TaulaKDSMA})
        t->reset();
    TZ72MANTRF_B::TancaTaules();
}

// Moves to another record and then refreshes what hangs from it: information grid, descriptions
// and, if showing, the options page. When no record is found it returns before touching any of
// them, so they keep showing the previous article.
bool tKDARMF_B::Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj)
{
    bool mogut = false;
    if (parMoviment == t40MRM_BuscarCodi && Opcions.TallesColors && !parLlistaObj.isEmpty()) {
        // Codes are found by their sort key, so "CAMISA s azul" finds "CAMISA S AZUL".
        auto* codi = qobject_cast<tZ72Edit*>(parLlistaObj.first());
        // The search expects the code editor as the first object of the list; with anything else
        // there, the base class does the move.
        if (!codi)
            return TZ72MANTRF_B::Moure(parMoviment, parLlistaObj);
        if (EnBusca())
            TreuBusca();
        Taula->Refresh();
        const QString clau = ClauOrdenacio(codi->TextSenseFormat().trimmed().toUpper());
        // An empty key or an empty table counts as not found and skips the search.
        mogut = !clau.isEmpty() && Taula->RecordCount() > 0 && Taula->Locate(QStringLiteral("A_OTALLCOL"), {clau});
        if (mogut) {
            // This branch does not go through the base class move, so it has to fill the editors
            // from the record found itself.
            CarregaEditorsDeCampsTaula(parLlistaObj);
            ActualitzaEditorsDeCampsTaula(parLlistaObj, false);
        }
    } else {
        mogut = TZ72MANTRF_B::Moure(parMoviment, parLlistaObj);
    }
    if (!mogut)
        return false;
    const QString codi = CodiActual();
    if (auto* informativa = Component<tZ72StringGrid>(parLlistaObj, "reixainformativa"))
        CarregaReixaInformativa(informativa, codi);
    // Must run before the memo and the language grid are filled, because both take their texts
    // from DescMultiliniesIdiomes.
    CarregaDescMultiliniesIdiomes(codi);
    auto* memo = Component<tZ72MemoEx>(parLlistaObj, "memomultilinia");
    auto* idiomes = Component<tZ72StringGrid>(parLlistaObj, "reixaidiomes");
    if (Opcions.Multilinia && memo) {
        // One paragraph per stored row.
        memo->SetPlainText(DescMultiliniesIdiomes.join(QStringLiteral("\r\n")));
        // The text just loaded becomes the starting text of the memo, read back from the control
        // so that it has the control's own form of line ends.
        memo->TexteInicial = memo->PlainText();
    } else if (Opcions.Idiomes && idiomes) {
        for (int r = 0; r < idiomes->RowCount(); ++r)
            for (int c = 0; c < idiomes->ColCount(); ++c)
                CarregaCeldaReixaIdiomes(idiomes, c, r);
        // The cells were filled by code, not by the user; with the flag left on, the next save
        // would write the grid back.
        idiomes->UsuariHaModificat = false;
    }
    // The satellite grids are read when their page is the current one, which spares their queries
    // while the user moves through articles on another page.
    auto* pagines = Component<QTabWidget>(parLlistaObj, "pagecontrol");
    if (pagines && pagines->currentWidget() && pagines->currentWidget()->objectName().toLower() == QLatin1String("hojaopciones"))
        CarregaPestanyaOpcions(Component<tZ72StringGrid>(parLlistaObj, "reixapreusespecials"),
                               Component<tZ72StringGrid>(parLlistaObj, "reixabarems"),
                               Component<tZ72StringGrid>(parLlistaObj, "reixacodisaddicionals"),
                               Component<tZ72StringGrid>(parLlistaObj, "reixaseccionsaddicionals"),
                               Component<tZ72StringGrid>(parLlistaObj, "reixanumerosfabricacio"),
                               Component<tZ72StringGrid>(parLlistaObj, "reixapartides"),
                               Component<tZ72StringGrid>(parLlistaObj, "reixamultimagatzem"));
    return true;
}

// Saves the article first and then each satellite grid whose option is on and whose content the
// user changed. The result tells whether the article was saved; a grid that fails leaves its
// message in ErrorSatellits and keeps its modified mark. The multi-line memo has its own path,
// GravaMemoMultilinia.
bool tKDARMF_B::Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError)
{
    parCampError.clear();
    ErrorSatellits.clear();
    const bool gravat = TZ72MANTRF_B::Grava(parLlistaObj, parTipusError, parCampError);
    // Read after the base class has saved, so the satellites are stored under the code the record
    // has now.
    const QString article = CodiActual();
    // Done before the result is tested, so the information grid shows what the table holds after a
    // refused save too.
    if (auto* informativa = Component<tZ72StringGrid>(parLlistaObj, "reixainformativa"))
        CarregaReixaInformativa(informativa, article);
    if (!gravat)
        return false;
    // Gives the grid when it exists and the user changed it, otherwise null, so an untouched grid
    // causes no writes.
    auto modificada = [&](const char* nom) {
        tZ72StringGrid* g = Component<tZ72StringGrid>(parLlistaObj, nom);
        return g && g->UsuariHaModificat ? g : nullptr;
    };
    // Multi-line descriptions take precedence over descriptions by language, the same order as
    // when loading, so the grid is not saved while the memo is in use.
    if (!Opcions.Multilinia && Opcions.Idiomes)
        if (tZ72StringGrid* g = modificada("reixaidiomes"))
            GravaReixaIdiomes(g, article);
    if (Opcions.PreusEspecials)
        if (tZ72StringGrid* g = modificada("reixapreusespecials"))
            GravaPreusEspecials(g);
    if (Opcions.Barems)
        if (tZ72StringGrid* g = modificada("reixabarems"))
            GravaBarems(g);
    if (Opcions.CodisAddicionals)
        if (tZ72StringGrid* g = modificada("reixacodisaddicionals"))
            GravaCodisAddicionals(g);
    if (Opcions.NumerosFabricacio)
        if (tZ72StringGrid* g = modificada("reixanumerosfabricacio"))
            GravaNumerosFabricacio(g);
    if (Opcions.Partides)
        if (tZ72StringGrid* g = modificada("reixapartides"))
            GravaPartides(g);
    if (Opcions.SeccionsAddicionals)
        if (tZ72StringGrid* g = modificada("reixaseccionsaddicionals"))
            GravaSeccionsAddicionals(g);
    return true;
}

// Adds two derived fields after the base class has copied the editors into the record: the sort
// key and, when it applies, the average cost.
void tKDARMF_B::fActualitzaDeValorsEditorsACampsTaula(const tZ72LlistaObjectes& parLlistaObj, tZ72Taula* parTaula)
{
    TZ72MANTRF_B::fActualitzaDeValorsEditorsACampsTaula(parLlistaObj, parTaula);
    // A null parTaula stands for the main table; another table is left alone. Fields can be set
    // just while the record is being edited or inserted, so the other states return here.
    if ((parTaula && parTaula != Taula.get()) || !Taula || (Taula->State() != dsEdit && Taula->State() != dsInsert))
        return;
    auto* codi = Component<tZ72Edit>(parLlistaObj, "codi");
    if (!codi && !parLlistaObj.isEmpty())
        codi = qobject_cast<tZ72Edit*>(parLlistaObj.first());
    // Kept in step with the code at each save, because Moure finds articles by this field when
    // sizes and colours are in use.
    if (codi)
        Taula->SetFieldByName(QStringLiteral("A_OTALLCOL"), ClauOrdenacio(codi->TextSenseFormat().trimmed()));
    // The average cost follows a typed purchase price, except for stock under stock control that
    // already has one.
    auto* compra = Component<tZ72Edit>(parLlistaObj, "p_compra");
    // With no purchase price typed, the stored average cost stays as it is instead of becoming
    // zero.
    if (!compra || compra->TextSenseFormat().trimmed().isEmpty())
        return;
    // The location typed in the window is preferred; the stored one serves when the list has no
    // such editor.
    auto* ubicacio = Component<tZ72Edit>(parLlistaObj, "ubicacio");
    const QString u = ubicacio ? ubicacio->TextSenseFormat() : Taula->FieldByName(QStringLiteral("A_UBICACIO")).toString();
    if (!MantePreuCostMitja(VariantAMoneda(Taula->FieldByName(QStringLiteral("A_P_C_PROM"))),
                            VariantAMoneda(Taula->FieldByName(QStringLiteral("A_EXISTEN"))), u))
        Taula->SetFieldByName(QStringLiteral("A_P_C_PROM"), QVariant::fromValue(TextAMoneda(compra->TextSenseFormat().trimmed())));
}

// Deletes the article and its satellite rows in one transaction, so that either all go or all
// stay. False means nothing was deleted; a refusal by the engine or a failed commit is thrown, so
// the caller gets its message. After success the record shown is a neighbour of the deleted one.
bool tKDARMF_B::Esborra()
{
    const QVariantList abans = ClauActual();
    if (abans.isEmpty())
        return false;
    Taula->Refresh();
    // The refresh may have moved the table or brought in a deletion made elsewhere. Unless the
    // same key is found again nothing is deleted, which keeps another article from being removed
    // in its place.
    if (ClauActual() != abans && !VesAClau(abans))
        return false;
    // The neighbour is looked for while the article still exists, as its place in the order cannot
    // be asked for once it is gone.
    QVariantList vei;
    if (!ClauVeina(abans, vei))
        return false;
    const QString codi = CodiActual();
    dal::Connection& connexio = Taula->Connexio();
    connexio.StartTransaction();
    QString error;
    // The satellites go before the article because they are found by its code, and a failure here
    // undoes those already removed.
    if (!EsborraSatellitsArticle(connexio, codi, &error)) {
        connexio.Rollback();
        MissatgeError = error;
        return false;
    }
    try {
        Taula->Delete();
    } catch (const tZ72TaulaErrorDataset&) {
        connexio.Rollback();
        Taula->Refresh();
        return false;
    } catch (...) {
        // Refused by the engine (a document line, a recipe ... still uses the article): every
        // satellite row stays.
        connexio.Rollback();
        Taula->Refresh();
        VesAClau(abans);
        throw;
    }
    if (!connexio.Commit()) {
        // The message is taken before the rollback, which is another operation on the connection
        // and could replace the last error.
        const QString motiu = connexio.LastError().message;
        connexio.Rollback();
        Taula->Refresh();
        VesAClau(abans);
        throw Exception(motiu);
    }
    // An empty neighbour key means there is none to go to, and the table stays where the delete
    // left it.
    if (Taula->RecordCount() > 0 && !vei.isEmpty())
        VesAClau(vei);
    if (Taula->RecordCount() > 0)
        PrenRegistreMostrat();
    // The descriptions must follow the record now shown; with the table empty there is no code to
    // load them for.
    if (Taula->RecordCount() == 0)
        DescMultiliniesIdiomes.clear();
    else
        CarregaDescMultiliniesIdiomes(CodiActual());
    return true;
}

// Creates an article, blank or copied from the one shown (parEsAltaPerReferencia). The base class
// inserts the record, then the derived fields are set, then the satellite data is copied, all
// under one transaction. Failures found after the insert come back as bdErr_Otro with the text in
// MissatgeError; exceptions of the insert itself pass on to the caller.
bool tKDARMF_B::Alta(const tZ72LlistaObjectes& parLlistaObj, bool parEsAltaPerReferencia, QString& parCampError,
                     tZ72BDError& parTipusError)
{
    parCampError.clear();
    DescMultiliniesIdiomes.clear();
    auto* codi = Component<tZ72Edit>(parLlistaObj, "codi");
    auto* memo = Component<tZ72MemoEx>(parLlistaObj, "memomultilinia");
    auto* idiomes = Component<tZ72StringGrid>(parLlistaObj, "reixaidiomes");
    auto* informativa = Component<tZ72StringGrid>(parLlistaObj, "reixainformativa");
    // The code the editor held before the new one was typed names the article to copy from. It is
    // read now, before the insert reloads the editors.
    const QString origen = codi ? codi->vOriginal.trimmed() : QString();
    // The additional sections are not taken from the editor list, so they are remembered from the
    // record shown and written into the new one. They must be read before the insert moves the
    // table to the new record.
    QVariantList seccions;
    if (Opcions.SeccionsAddicionals && Taula->RecordCount() > 0 && Taula->State() == dsBrowse)
        for (int i = 1; i <= 5; ++i)
            seccions.append(Taula->FieldByName(QStringLiteral("A_SECA%1").arg(i)));

    dal::Connection& connexio = Taula->Connexio();
    // A transaction opened by the caller is joined, not nested: then this method neither commits
    // nor rolls back, and the caller decides.
    const bool propia = !connexio.InTransaction();
    if (propia)
        connexio.StartTransaction();
    // The refresh is needed with either kind of transaction, so that the table stops showing a
    // record that was not kept.
    auto desfa = [&] {
        if (propia)
            connexio.Rollback();
        Taula->Refresh();
    };
    bool creat = false;
    try {
        creat = TZ72MANTRF_B::Alta(parLlistaObj, parEsAltaPerReferencia, parCampError, parTipusError);
    } catch (...) {
        desfa();
        throw;
    }
    if (!creat) {
        desfa();
        return false;
    }
    const QString nou = CodiActual();
    QString error;
    try {
        if (codi) {
            // The insert has already posted the record, so the fields it did not set need a second
            // edit, with the key built from the code as stored.
            Taula->Edit();
            Taula->SetFieldByName(QStringLiteral("A_OTALLCOL"), ClauOrdenacio(nou));
            // The list counts from 0 and the fields from 1: the value at position 0 goes to
            // A_SECA1, the one at position 4 to A_SECA5. Empty values are written as null.
            for (int i = 0; i < seccions.size(); ++i)
                Taula->SetFieldByName(QStringLiteral("A_SECA%1").arg(i + 1), Buit(seccions.at(i)) ? QVariant() : seccions.at(i));
            // A copy starts its average cost at its purchase price, instead of inheriting the
            // average that came from the source article's movements.
            if (parEsAltaPerReferencia && !Buit(Taula->FieldByName(QStringLiteral("A_P_COMPRA"))))
                Taula->SetFieldByName(QStringLiteral("A_P_C_PROM"), Taula->FieldByName(QStringLiteral("A_P_COMPRA")));
            Taula->Post();
        }
    } catch (const Exception& e) {
        error = e.message();
    }
    // Nothing is copied when there is no source code or when it equals the new one, since an
    // article cannot be copied onto itself.
    if (error.isEmpty() && parEsAltaPerReferencia && !origen.isEmpty() && origen != nou)
        CopiaDadesArticle(connexio, Opcions, origen, nou, &error);
    // The steps above leave their failure in error, so the commit is reached when they all went
    // well, and its own failure joins the same exit below.
    if (error.isEmpty() && propia && !connexio.Commit())
        error = connexio.LastError().message;
    if (!error.isEmpty()) {
        desfa();
        parTipusError = bdErr_Otro;
        MissatgeError = error;
        return false;
    }
    Taula->Refresh();
    PrenRegistreMostrat();
    if (codi)
        CarregaEditorsDeCampsTaula(parLlistaObj);
    // A blank article has no descriptions yet: the memo is emptied along with its starting text,
    // so it does not count as edited. In the grid the language codes in column 0 are reloaded and
    // the text column is cleared.
    if (!parEsAltaPerReferencia) {
        if (Opcions.Multilinia && memo) {
            memo->Clear();
            memo->TexteInicial.clear();
        } else if (Opcions.Idiomes && idiomes) {
            for (int r = 0; r < idiomes->RowCount(); ++r) {
                CarregaCeldaReixaIdiomes(idiomes, 0, r);
                if (idiomes->ColCount() > 1)
                    idiomes->SetCells(1, r, QString());
            }
        }
        return true;
    }
    // A copied article already has data of its own, so the information grid and the descriptions
    // are read again under the new code.
    if (informativa)
        CarregaReixaInformativa(informativa, nou);
    CarregaDescMultiliniesIdiomes(nou);
    return true;
}

// Tells what would be lost with the article, one flag for each kind, and returns true when at
// least one is set. The stock flag comes from the record shown and not from parArticle, so both
// must be the same article.
bool tKDARMF_B::AvisarSiEsborrarArticle(const QString& parArticle, bool& parPreusEsp, bool& parBarems, bool& parPartides,
                                        bool& parCodisAdd, bool& parMultimagatzem, bool& parExistencia)
{
    const tKDAvisEsborrar a = AvisosEsborrarArticle(Taula->Connexio(), Opcions, parArticle);
    parPreusEsp = a.PreusEsp;
    parBarems = a.Barems;
    parPartides = a.Partides;
    parCodisAdd = a.CodisAdd;
    parMultimagatzem = a.Multimagatzem;
    // Stock counts when it is not zero, so a negative one warns as well: with A_EXISTEN at 0 and
    // A_CAJ_EXI at -2 the flag is set.
    parExistencia = Taula->RecordCount() > 0
                    && (!VariantAMoneda(Taula->FieldByName(QStringLiteral("A_EXISTEN"))).isZero()
                        || !VariantAMoneda(Taula->FieldByName(QStringLiteral("A_CAJ_EXI"))).isZero());
    return parPreusEsp || parBarems || parPartides || parCodisAdd || parMultimagatzem || parExistencia;
}

// --- Satellite grids ---------------------------------------------------------------------------------

void tKDARMF_B::CarregaPestanyaOpcions(tZ72StringGrid* parReixaPreusEspecials, tZ72StringGrid* parReixaBarems,
                                       tZ72StringGrid* parReixaCodisAddicionals, tZ72StringGrid* parReixaSeccionsAddicionals,
                                       tZ72StringGrid* parReixaNumerosFabricacio, tZ72StringGrid* parReixaPartides,
                                       tZ72StringGrid* parReixaMultimagatzem)
{
    // Each grid is optional: a null pointer or an option turned off skips it, so the caller can
    // pass whatever its window has.
    if (parReixaPreusEspecials && Opcions.PreusEspecials)
        CarregaReixaPreusEspecials(parReixaPreusEspecials);
    if (parReixaBarems && Opcions.Barems)
        CarregaReixaTaula(parReixaBarems, tKDSatellit::Barems);
    if (parReixaCodisAddicionals && Opcions.CodisAddicionals)
        CarregaReixaTaula(parReixaCodisAddicionals, tKDSatellit::CodisAddicionals);
    if (parReixaNumerosFabricacio && Opcions.NumerosFabricacio)
        CarregaReixaTaula(parReixaNumerosFabricacio, tKDSatellit::NumerosFabricacio);
    if (parReixaPartides && Opcions.Partides)
        CarregaReixaTaula(parReixaPartides, tKDSatellit::Partides);
    if (parReixaSeccionsAddicionals && Opcions.SeccionsAddicionals)
        CarregaReixaSeccionsAddicionals(parReixaSeccionsAddicionals);
    if (parReixaMultimagatzem && Opcions.MultiMagatzem)
        CarregaReixaMultimagatzem(parReixaMultimagatzem);
}

// Fills a grid from its table through the field bound to each column, so the order of the columns
// can change without touching this code. A column with no field, or with one the row lacks, is
// left empty.
void tKDARMF_B::CarregaReixaTaula(tZ72StringGrid* parGrid, tKDSatellit parSatellit)
{
    const QList<tKDFilaSatellit> files = CarregaFilesSatellit(Taula->Connexio(), parSatellit, CodiActual());
    parGrid->SetRowCount(int(files.size()));
    for (int r = 0; r < files.size(); ++r)
        for (int c = 0; c < parGrid->ColCount(); ++c) {
            const QString camp = CampColumna(parGrid, c);
            parGrid->SetCells(c, r, camp.isEmpty() ? QString() : TextValor(files.at(r).value(camp)));
        }
    DeixaFilaBuida(parGrid);
    parGrid->UsuariHaModificat = false;
}

// Writes the filled rows of the grid as the satellite rows of the current article. A grid the user
// did not change counts as saved. On failure the modified mark stays on, so a later save tries
// again.
bool tKDARMF_B::GravaReixaTaula(tZ72StringGrid* parGrid, tKDSatellit parSatellit)
{
    if (!parGrid || !parGrid->UsuariHaModificat)
        return true;
    QList<tKDFilaSatellit> files;
    for (int r = 0; r < parGrid->RowCount(); ++r) {
        // The empty row kept for typing, and those the user has blanked, are not records and are
        // not sent.
        if (parGrid->EstaFilaBuida(r))
            continue;
        tKDFilaSatellit fila;
        // Fixed columns are not data the user types, so they are left out, as are columns bound to
        // no field.
        for (int c = parGrid->FixedCols(); c < parGrid->ColCount(); ++c) {
            const QString camp = CampColumna(parGrid, c);
            if (!camp.isEmpty())
                fila.insert(camp, parGrid->Cells(c, r));
        }
        files.append(fila);
    }
    QString error;
    if (!GravaFilesSatellit(Taula->Connexio(), parSatellit, CodiActual(), files, &error)) {
        ErrorSatellits = error;
        return false;
    }
    parGrid->UsuariHaModificat = false;
    return true;
}

bool tKDARMF_B::GravaBarems(tZ72StringGrid* parGrid) { return GravaReixaTaula(parGrid, tKDSatellit::Barems); }
bool tKDARMF_B::GravaCodisAddicionals(tZ72StringGrid* parGrid) { return GravaReixaTaula(parGrid, tKDSatellit::CodisAddicionals); }
bool tKDARMF_B::GravaNumerosFabricacio(tZ72StringGrid* parGrid) { return GravaReixaTaula(parGrid, tKDSatellit::NumerosFabricacio); }
bool tKDARMF_B::GravaPartides(tZ72StringGrid* parGrid) { return GravaReixaTaula(parGrid, tKDSatellit::Partides); }

void tKDARMF_B::CarregaReixaPreusEspecials(tZ72StringGrid* parGrid)
{
    const QString refProv = Taula->RecordCount() > 0 ? TextValor(Taula->FieldByName(QStringLiteral("A_REF_PROV"))) : QString();
    // The supplier reference of the article goes along with its code, as the lines are built from
    // both.
    const QList<tKDPreuEspecial> files = CarregaPreusEspecials(Taula->Connexio(), CodiActual(), refProv);
    parGrid->SetRowCount(int(files.size()));
    for (int r = 0; r < files.size(); ++r) {
        const tKDPreuEspecial& f = files.at(r);
        // Here the columns go by position, not by bound field. GravaPreusEspecials reads the cells
        // in this same order, so a change to one needs the same change in the other. Columns from
        // the seventh on stay empty.
        const QString valors[] = {f.Tipus, f.Numero, f.Nom, f.RefProv, f.Preu, f.Dto};
        for (int c = 0; c < parGrid->ColCount(); ++c)
            parGrid->SetCells(c, r, c < 6 ? valors[c] : QString());
    }
    DeixaFilaBuida(parGrid);
    parGrid->UsuariHaModificat = false;
}

bool tKDARMF_B::GravaPreusEspecials(tZ72StringGrid* parGrid)
{
    if (!parGrid || !parGrid->UsuariHaModificat)
        return true;
    QList<tKDPreuEspecial> files;
    for (int r = 0; r < parGrid->RowCount(); ++r)
        if (!parGrid->EstaFilaBuida(r))
            files.append({parGrid->Cells(0, r), parGrid->Cells(1, r), parGrid->Cells(2, r), parGrid->Cells(3, r),
                          parGrid->Cells(4, r), parGrid->Cells(5, r)});
    QString error;
    // The leading :: picks the free function that writes the rows; without it the name would mean
    // this method, which takes other arguments.
    if (!::GravaPreusEspecials(Taula->Connexio(), CodiActual(), files, &error)) {
        ErrorSatellits = error;
        return false;
    }
    parGrid->UsuariHaModificat = false;
    return true;
}

// Packs the sections at the top of the grid, leaving out empty and zero fields. With A_SECA1 =
// 120, A_SECA2 = 0 and A_SECA3 = 150, rows 0 and 1 show 120 and 150 and the rows below are
// blanked.
void tKDARMF_B::CarregaReixaSeccionsAddicionals(tZ72StringGrid* parGrid)
{
    int fila = 0;
    for (int i = 1; i <= 5 && Taula->RecordCount() > 0; ++i) {
        const QVariant v = Taula->FieldByName(QStringLiteral("A_SECA%1").arg(i));
        if (Buit(v) || v.toLongLong() == 0)
            continue;
        // The grid keeps its number of rows; a section that finds no row left is not shown.
        if (fila < parGrid->RowCount())
            parGrid->SetCells(0, fila++, TextValor(v));
    }
    for (; fila < parGrid->RowCount(); ++fila)
        parGrid->SetCells(0, fila, QString());
}

bool tKDARMF_B::GravaSeccionsAddicionals(tZ72StringGrid* parGrid)
{
    if (!parGrid || !parGrid->UsuariHaModificat)
        return true;
    QStringList seccions;
    for (int r = 0; r < parGrid->RowCount(); ++r)
        if (!parGrid->EstaFilaBuida(r))
            seccions.append(parGrid->Cells(0, r));
    QString error;
    if (!::GravaSeccionsAddicionals(Taula->Connexio(), CodiActual(), seccions, &error)) {
        ErrorSatellits = error;
        return false;
    }
    // These sections are fields of the article record itself, not rows of a satellite table, so
    // the main table must be read again to hold what was just written.
    Taula->Refresh();
    PrenRegistreMostrat();
    parGrid->UsuariHaModificat = false;
    return true;
}

// Shows the stock by warehouse. The first row, warehouse 0, is not stored in KDSMA: it is what
// remains of the article's totals after subtracting each stored warehouse. With a stock of 100 and
// two warehouses holding 30 and 20, row 0 shows 50.
void tKDARMF_B::CarregaReixaMultimagatzem(tZ72StringGrid* parGrid)
{
    const QList<tKDFilaSatellit> files = [&] {
        QList<tKDFilaSatellit> f;
        dal::Query q(Taula->Connexio(), QStringLiteral("SELECT * FROM KDSMA WHERE Y_CODIGO=:par0 ORDER BY Y_ALMACEN"));
        q.SetParam(QStringLiteral("par0"), CodiActual());
        if (q.Open())
            for (; !q.Eof(); q.Next()) {
                tKDFilaSatellit fila;
                // Field names are put in upper case because CampColumna gives the bound names in
                // upper case and the lookup is exact.
                for (int i = 0; i < q.FieldCount(); ++i)
                    fila.insert(q.FieldName(i).toUpper(), q.Value(i));
                f.append(fila);
            }
        return f;
    }();
    parGrid->SetRowCount(1 + int(files.size()));
    parGrid->SetCells(0, 0, QStringLiteral("0"));
    for (int c = 1; c <= 3 && c < parGrid->ColCount(); ++c)
        parGrid->SetCells(c, 0, QString());
    Money entrades, sortides, existencies;
    if (Taula->RecordCount() > 0) {
        entrades = VariantAMoneda(Taula->FieldByName(QStringLiteral("A_ENT_ANU")));
        sortides = VariantAMoneda(Taula->FieldByName(QStringLiteral("A_SAL_ANU")));
        existencies = VariantAMoneda(Taula->FieldByName(QStringLiteral("A_EXISTEN")));
    }
    for (int r = 0; r < files.size(); ++r) {
        const tKDFilaSatellit& f = files.at(r);
        for (int c = 0; c < parGrid->ColCount(); ++c) {
            const QString camp = CampColumna(parGrid, c);
            // Row 0 belongs to warehouse 0, so the stored row r goes to grid row r + 1.
            parGrid->SetCells(c, r + 1, camp.isEmpty() ? QString() : TextValor(f.value(camp)));
        }
        entrades = entrades - VariantAMoneda(f.value(QStringLiteral("Y_ENT_ANU")));
        sortides = sortides - VariantAMoneda(f.value(QStringLiteral("Y_SAL_ANU")));
        existencies = existencies - VariantAMoneda(f.value(QStringLiteral("Y_EXISTEN")));
    }
    // Rounding happens once, on the final remainder; rounding at each subtraction would add up
    // small differences.
    const int decimals = DonaDecimalsQuantitat(&Context());
    const Money resta[] = {entrades, sortides, existencies};
    for (int c = 1; c <= 3 && c < parGrid->ColCount(); ++c)
        parGrid->SetCells(c, 0, MonedaAText(ArrodoneixMoneda(decimals, resta[c - 1])));
    parGrid->UsuariHaModificat = false;
}

// The list is emptied first, so without the descriptions table the texts of the previous article
// do not remain.
void tKDARMF_B::CarregaDescMultiliniesIdiomes(const QString& parArticle)
{
    DescMultiliniesIdiomes.clear();
    if (!TaulaKDDMM)
        return;
    DescMultiliniesIdiomes = CarregaDescripcions(Taula->Connexio(), parArticle);
}

// Row r stands for the language set in I_IDIOMA(r + 1): row 0 uses I_IDIOMA1. Column 0 shows the
// first two characters of the setting and the other columns the description at position r. A
// language that is not set leaves the cell empty.
void tKDARMF_B::CarregaCeldaReixaIdiomes(tZ72StringGrid* parGrid, int parCol, int parRow)
{
    const QString idioma = Context().ValorINI(QStringLiteral("I_IDIOMA%1").arg(parRow + 1)).toString();
    if (idioma.trimmed().isEmpty())
        parGrid->SetCells(parCol, parRow, QString());
    else if (parCol == 0)
        parGrid->SetCells(parCol, parRow, idioma.left(2));
    else
        parGrid->SetCells(parCol, parRow, parRow < DescMultiliniesIdiomes.size() ? DescMultiliniesIdiomes.at(parRow) : QString());
}

bool tKDARMF_B::GravaReixaIdiomes(tZ72StringGrid* parGrid, const QString& parArticle)
{
    if (!parGrid || !parGrid->UsuariHaModificat || !TaulaKDDMM)
        return true;
    QStringList textos;
    // Position is what ties a text to its language, so a blank row sends an empty string instead
    // of being skipped; otherwise the texts below it would move up to another language.
    for (int r = 0; r < parGrid->RowCount(); ++r)
        textos.append(parGrid->EstaFilaBuida(r) ? QString() : parGrid->Cells(1, r));
    QString error;
    if (!GravaDescripcionsIdiomes(Taula->Connexio(), parArticle, textos, &error)) {
        ErrorSatellits = error;
        return false;
    }
    parGrid->UsuariHaModificat = false;
    DescMultiliniesIdiomes = textos;
    // When each text is blank the list in memory becomes empty, the same state as an article
    // without descriptions.
    bool totBuit = true;
    for (const QString& t : textos)
        totBuit = totBuit && t.trimmed().isEmpty();
    if (totBuit)
        DescMultiliniesIdiomes.clear();
    return true;
}

// Opens a transaction that TancaTransaccioKDDMM must close. Both do nothing when the descriptions
// table is not in use, so the pair can be called regardless of the options.
void tKDARMF_B::ObraTransaccioKDDMM()
{
    if (TaulaKDDMM)
        TaulaKDDMM->Connexio().StartTransaction();
}

void tKDARMF_B::TancaTransaccioKDDMM(bool parAnularCanvis)
{
    if (!TaulaKDDMM)
        return;
    if (parAnularCanvis)
        TaulaKDDMM->Connexio().Rollback();
    else if (!TaulaKDDMM->Connexio().Commit())
        TaulaKDDMM->Connexio().Rollback();
}

bool tKDARMF_B::GravaMemoMultilinia(tZ72MemoEx* parMemo, const QString& parArticle)
{
    if (!TaulaKDDMM || !parMemo)
        return true;
    QString error;
    // One table row per display row of the memo, as it wraps them.
    QStringList paragrafs;
    for (int i = 0; i < parMemo->LinesEx().GetParaLineCount(); ++i)
        paragrafs.append(parMemo->LinesEx().GetParaString(i));
    // On success the list is read back from the table, so it holds the rows as they were stored
    // and not as they were sent.
    const bool ok = GravaParagrafsMultilinia(TaulaKDDMM->Connexio(), parArticle, paragrafs, &error);
    if (!ok)
        ErrorSatellits = error;
    else
        DescMultiliniesIdiomes = CarregaDescripcions(TaulaKDDMM->Connexio(), parArticle);
    parMemo->TexteInicial = parMemo->PlainText();
    return ok;
}

// Each cell sets its own content, so the updates are grouped between BeginUpdate and EndUpdate to
// avoid repainting the grid cell by cell.
void tKDARMF_B::CarregaReixaInformativa(tZ72StringGrid* parGrid, const QString& parArticle)
{
    parGrid->BeginUpdate();
    for (int r = 0; r < parGrid->RowCount(); ++r)
        for (int c = 0; c < parGrid->ColCount(); ++c)
            CarregaCeldaReixaInformativa(parGrid, c, parArticle, r);
    parGrid->EndUpdate();
}

void tKDARMF_B::CarregaCeldaReixaInformativa(tZ72StringGrid* parGrid, int parCol, const QString& parArticle, int parRow)
{
    // This cell has no field in the article record: it shows the latest document date among the
    // article's lines with L_ST_STOCK=1. MAX over no lines still returns one row, holding null,
    // hence the null test besides the end-of-data one.
    if (parCol == 1 && parRow == 6) {
        dal::Query q(Taula->Connexio(), QStringLiteral("SELECT MAX(L_FECH_DOC) FROM KDLIN WHERE (L_CODIGO=:COD_ART) AND (L_ST_STOCK=1)"));
        q.SetParam(QStringLiteral("COD_ART"), parArticle);
        QString text;
        if (q.Open() && !q.Eof() && !q.IsNull(0))
            text = FormataDataCurta(q.Value(0).toDate());
        q.Close();
        parGrid->SetCells(parCol, parRow, text);
        return;
    }
    const QString camp = parGrid->ObtePropietatsCelda(parCol, parRow).CampTaula.trimmed();
    // A cell bound to no field, or to one the table lacks, keeps its present text, which lets
    // titles live in the same grid.
    if (!camp.isEmpty() && Taula->RecordCount() > 0 && Taula->FieldIndex(camp) >= 0)
        parGrid->SetCells(parCol, parRow, TextValor(Taula->FieldByName(camp)));
}

// --- Prices and stock ----------------------------------------------------------------------------------

bool tKDARMF_B::CalculaPreusSegonsFormulesCalcul(bool parGravar, const QVariantMap& parCacheART, bool& parPreuCompra,
                                                 bool& parPreuVenta1, bool& parPreuVenta2, bool& parPreuVenta3,
                                                 Money& parResultatPC, Money& parResultatPV1, Money& parResultatPV2,
                                                 Money& parResultatPV3)
{
    ErrorSatellits.clear();
    tKDPreusFormula p;
    p.PC = parPreuCompra;
    p.PV1 = parPreuVenta1;
    p.PV2 = parPreuVenta2;
    p.PV3 = parPreuVenta3;
    // A code in parCacheART wins over the record shown, so prices can be worked out for values
    // that are not in the table yet.
    const QString codi = parCacheART.contains(QStringLiteral("A_CODIGO")) ? parCacheART.value(QStringLiteral("A_CODIGO")).toString()
                                                                          : CodiActual();
    const bool ok = CalculaPreusFormules(&Context(), codi, parCacheART, parGravar, p, &ErrorSatellits);
    parPreuCompra = p.PC;
    parPreuVenta1 = p.PV1;
    parPreuVenta2 = p.PV2;
    parPreuVenta3 = p.PV3;
    // A result is handed over when its flag is set; the other amounts keep the value the caller
    // gave them.
    if (p.PC)
        parResultatPC = p.ResultatPC;
    if (p.PV1)
        parResultatPV1 = p.ResultatPV1;
    if (p.PV2)
        parResultatPV2 = p.ResultatPV2;
    if (p.PV3)
        parResultatPV3 = p.ResultatPV3;
    // The stored prices are brought into the record shown. While it is being edited or inserted
    // this is skipped, as a refresh would interfere with the edit in progress.
    if (ok && parGravar && Taula && Taula->State() == dsBrowse) {
        Taula->Refresh();
        PrenRegistreMostrat();
    }
    return ok;
}

// Fills the summary grid with two blocks of three columns, the previous year's company in columns
// 1 to 3 and the current one in 4 to 6, and returns the three totals of each. parGlobal asks for
// the global figures instead of those of this one record.
void tKDARMF_B::CarregaPanellResum(tZ72StringGrid* parGrid, Money& parTotalEntAA, Money& parTotalSortAA,
                                   Money& parTotalSaldoAA, Money& parTotalEntN, Money& parTotalSortN, Money& parTotalSaldoN,
                                   bool parGlobal)
{
    const QString codi = CodiActual();
    tZ72DadesDeThread& context = Context();
    // Without a connection to the previous year's company its block is filled from a default set
    // of values, so the grid keeps its layout.
    const tKDValorsStock anterior = context.ConnexioEmpresaAnterior().Connected()
                                        ? ValorsStockArticle(context.ConnexioEmpresaAnterior(), codi, parGlobal)
                                        : tKDValorsStock{};
    tKDValorsStock actual{};
    if (parGlobal) {
        actual = ValorsStockArticle(Taula->Connexio(), codi, true);
    } else if (Taula->RecordCount() > 0) {
        // The values go in by the position of their field in CampsStockArticle, and the code below
        // reads them by fixed index, so the order of that list must not change on its own.
        for (int i = 0; i < CampsStockArticle().size(); ++i)
            actual[size_t(i)] = VariantAMoneda(Taula->FieldByName(CampsStockArticle().at(i)));
    }
    // Value 0 goes to row 0 and value 25 to row 13, both in the third column of the block. Between
    // them, row m takes value m in the first column and value 12 + m in the second: for c = 4 and
    // m = 3, value 3 goes to column 4 and value 15 to column 5.
    auto omple = [&](const tKDValorsStock& v, int c) {
        parGrid->SetCells(c + 2, 0, MonedaAText(v[0]));
        for (int m = 1; m <= 12; ++m) {
            parGrid->SetCells(c, m, MonedaAText(v[size_t(m)]));
            parGrid->SetCells(c + 1, m, MonedaAText(v[size_t(12 + m)]));
        }
        parGrid->SetCells(c + 2, 13, MonedaAText(v[25]));
    };
    parGrid->BeginUpdate();
    // The grid is enlarged when it falls short of the 14 rows and 7 columns written below, and a
    // larger one is left as it is.
    if (parGrid->RowCount() < 14)
        parGrid->SetRowCount(14);
    if (parGrid->ColCount() < 7)
        parGrid->SetColCount(7);
    omple(anterior, 1);
    omple(actual, 4);
    parGrid->EndUpdate();
    parTotalEntAA = anterior[26];
    parTotalSortAA = anterior[27];
    parTotalSaldoAA = anterior[28];
    parTotalEntN = actual[26];
    parTotalSortN = actual[27];
    parTotalSaldoN = actual[28];
}

// Loads the operations or the transfers of the article into their grid, from the year being shown,
// and stands on the last row. False means that grid is missing, the year has no connection or the
// query failed; the last two leave their text in ErrorSatellits.
bool tKDARMF_B::PreparaReixaOperacions(tZ72DBGrid* parGridO, tZ72DBGrid* parGridT, bool parTraspassos, const QString&)
{
    ErrorSatellits.clear();
    // Both grids are closed before the query and the connection change, so neither keeps showing
    // rows of another article or year.
    if (parGridO)
        parGridO->SetActive(false);
    if (parGridT)
        parGridT->SetActive(false);
    const QString codi = CodiActual();
    tZ72DBGrid* grid = parTraspassos ? parGridT : parGridO;
    if (!grid)
        return false;
    grid->SetSQL(parTraspassos ? SQLTraspassosArticle(&Context(), codi) : SQLOperacionsArticle(&Context(), codi));
    // Both grids get the same key and connection although just one is opened, so the other is
    // ready when the user switches.
    for (tZ72DBGrid* g : {parGridO, parGridT})
        if (g)
            g->SetKeyFieldNames(QStringLiteral("L_CANAL;L_SERIE;L_NUM_DOC;L_LINEA"));
    dal::Connection* connexio = fAnys->ConnexioAnyMostrat(&ErrorSatellits);
    if (!connexio)
        return false;
    for (tZ72DBGrid* g : {parGridO, parGridT})
        if (g)
            g->SetConnection(connexio);
    if (!grid->SetActive(true)) {
        ErrorSatellits = connexio->LastError().message;
        return false;
    }
    // Row numbers start at 0, so the last one is the count less one; an empty result has no row to
    // stand on.
    if (grid->Model() && grid->Model()->rowCount() > 0)
        grid->SetFilaActiva(grid->Model()->rowCount() - 1);
    return true;
}
