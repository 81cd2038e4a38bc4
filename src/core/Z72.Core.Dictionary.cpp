/*
 * Holds the operations behind the in-memory dictionary: field lists that own their fields, the
 * parsing of foreign-key text, and the rebuild of the whole table vector. Fields enter a list
 * through Add, which refuses blank and repeated names, and are found again by name or by position.
 * A rebuild empties the vector, lets the company hook and the common-table functions fill it, and
 * then completes the counters. User fields come last, because the counters have to describe the
 * lists before those fields are added.
 */
#include "Z72.Core.Dictionary.h"

#include "Z72.Core.CommonTables.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <QCoreApplication>
#include <QFileInfo>

QVariant ValorPerDefecteDeTipus(tZ72TipusDada tipus)
{
    if (EsTipusDadaNumeric(tipus))
        return QVariant(0);
    if (tipus == tMemorandum)
        return QVariant(1);
    if (tipus == tBoolea)
        return QVariant(false);
    return VariantNull();
}

// --- tZ72DefinicioCamps ------------------------------------------------------------------------

tZ72DefinicioCamps::tZ72DefinicioCamps(const tZ72DefinicioCamps& other)
    : PotTenirCampsExtra(other.PotTenirCampsExtra),
      NumCampsNoExtra(other.NumCampsNoExtra),
      VerificadaEstructuraCampsExtra(other.VerificadaEstructuraCampsExtra),
      UltimNumCampNoExtraACopiarDePredefinitsUsuari(other.UltimNumCampNoExtraACopiarDePredefinitsUsuari)
{
    // The name, size and handler data of each field are cloned into a new object, so the two lists
    // share no field pointers. An empty slot stays empty, which keeps positions equal in both
    // lists.
    fItems.reserve(other.fItems.size());
    for (const auto& item : other.fItems)
        fItems.push_back(item ? std::make_unique<tZ72DefinicioCamp>(*item) : nullptr);
}

tZ72DefinicioCamps& tZ72DefinicioCamps::operator=(const tZ72DefinicioCamps& other)
{
    if (this != &other) {
        // The copy is finished before this list is touched, so an exception while cloning leaves
        // the old fields in place. The move then takes over the cloned fields and the four public
        // settings. Pointers to this list's former fields are invalid afterwards.
        tZ72DefinicioCamps copy(other);
        *this = std::move(copy);
    }
    return *this;
}

tZ72DefinicioCamp* tZ72DefinicioCamps::Add(const QString& parNomCamp, tZ72TipusDada parTipus,
                                           tZ72Constraints parConstraints, quint16 parLongitud,
                                           quint8 parDecimals, tZ72AccesCampEdGlo parAcces,
                                           const tZ72ValidaEvent& parFnValida,
                                           const tZ72ActivaEvent& parFnActiva)
{
    // The default comes from the kind, so tNumeric would be expected to start at 0; the other
    // overload does the checks and the append for both forms.
    return Add(parNomCamp, parTipus, parConstraints, parLongitud, parDecimals, parAcces,
               ValorPerDefecteDeTipus(parTipus), parFnValida, parFnActiva);
}

tZ72DefinicioCamp* tZ72DefinicioCamps::Add(const QString& parNomCamp, tZ72TipusDada parTipus,
                                           tZ72Constraints parConstraints, quint16 parLongitud,
                                           quint8 parDecimals, tZ72AccesCampEdGlo parAcces,
                                           const QVariant& parValorPerDefecte,
                                           const tZ72ValidaEvent& parFnValida,
                                           const tZ72ActivaEvent& parFnActiva)
{
    if (parNomCamp.isEmpty())
        throw Exception(QStringLiteral("No se ha indicado el nombre del campo"));
    // The lookup ignores case, so "codigo" is refused once "CODIGO" exists. Both checks throw
    // before anything is appended, leaving the list as it was.
    if (IndexOf(parNomCamp) >= 0)
        throw Exception(QStringLiteral("Nombre de campo ") + parNomCamp + QStringLiteral(" duplicado"));
    auto camp = std::make_unique<tZ72DefinicioCamp>();
    camp->NomCamp = parNomCamp;
    camp->Tipus = parTipus;
    camp->Constraints = parConstraints;
    camp->Longitud = parLongitud;
    camp->Decimals = parDecimals;
    camp->Acces = parAcces;
    camp->ValorPerDefecte = parValorPerDefecte;
    camp->FnValida = parFnValida;
    camp->FnActiva = parFnActiva;
    fItems.push_back(std::move(camp));
    // The list keeps ownership. The vector stores pointers, so the returned address survives later
    // additions and stays good until that field is deleted or the list is cleared, cut or assigned
    // over.
    return fItems.back().get();
}

// Destroys the fields but leaves PotTenirCampsExtra and the counters as they are, so a caller
// refilling the list must set those itself.
void tZ72DefinicioCamps::Clear()
{
    while (!fItems.empty())
        fItems.pop_back();
}

void tZ72DefinicioCamps::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Later fields move down one position, so stored indexes above this one go stale, while
    // pointers to the remaining fields still hold.
    fItems.erase(fItems.begin() + index);
}

// Empty slots made by SetCount are skipped, so they match no name, not even an empty one.
int tZ72DefinicioCamps::IndexOf(const QString& NomCamp) const
{
    // Compared in place: the dictionary is built by adding field after field, each looked up
    // first, so a copy of every name per comparison made opening a company quadratic in copies.
    for (size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i] && fItems[i]->NomCamp.compare(NomCamp, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

tZ72DefinicioCamp* tZ72DefinicioCamps::Find(const QString& NomCamp) const
{
    const int index = IndexOf(NomCamp);
    if (index < 0)
        throw Exception(QStringLiteral("Campo ") + NomCamp + QStringLiteral(" no encontrado"));
    // The pointer is still owned by the list and allows changes to the field, although the method
    // is const.
    return fItems[size_t(index)].get();
}

void tZ72DefinicioCamps::SetCount(int count)
{
    // A negative count acts as 0. With 5 fields, a count of 3 destroys the last two; a count of 7
    // adds two null slots, which users of Items must be ready for.
    fItems.resize(size_t(qMax(0, count)));
}

// --- Foreign keys ------------------------------------------------------------------------------

QStringList tZ72ForeignKey::DonaCamps() const
{
    // Names are not trimmed, and an empty text gives a list with one empty name, not an empty
    // list.
    return Camps.split(u';');
}

QString tZ72ForeignKey::DonaTaulaReferenciada() const
{
    const qsizetype paren = Referencia.indexOf(u'(');
    return (paren < 0 ? Referencia : Referencia.left(paren)).trimmed();
}

QStringList tZ72ForeignKey::DonaCampsReferenciats() const
{
    const qsizetype open = Referencia.indexOf(u'(');
    if (open < 0)
        return {};
    // A missing ")" is taken to be at the end of the text. For "TABLE(K1;K2)" open is 5 and close
    // is 11, so five characters from position 6 are kept and split into K1 and K2.
    qsizetype close = Referencia.indexOf(u')', open);
    if (close < 0)
        close = Referencia.size();
    return Referencia.mid(open + 1, close - open - 1).split(u';');
}

QList<tZ72ForeignKey> DescomponForeignKeys(const QString& foreignKeys)
{
    QList<tZ72ForeignKey> result;
    // Commas part the entries, which is why names inside an entry use ";". From "*F1;F2|T(K1;K2),
    // F3|U" come a cascading entry with fields "F1;F2" and a plain one with field "F3" and
    // reference "U".
    for (const QString& part : foreignKeys.split(u',')) {
        QString entry = part.trimmed();
        if (entry.isEmpty())
            continue;
        const qsizetype bar = entry.indexOf(u'|');
        if (bar < 0)
            continue;
        tZ72ForeignKey fk;
        fk.Camps = entry.left(bar);
        fk.Referencia = entry.mid(bar + 1);
        // The star must be removed from Camps, or BuscaForeignKeyCamp would fail to match the name
        // of a cascading field.
        if (fk.Camps.startsWith(u'*')) {
            fk.Cascada = true;
            fk.Camps.remove(0, 1);
        }
        result.append(fk);
    }
    return result;
}

std::optional<tZ72ForeignKey> BuscaForeignKeyCamp(const QString& foreignKeys, const QString& nomCamp)
{
    for (const tZ72ForeignKey& fk : DescomponForeignKeys(foreignKeys))
        if (fk.Camps == nomCamp)
            return fk;
    return std::nullopt;
}

QString DonaTaulaReferenciada(const QString& foreignKeys, const QString& nomCamp)
{
    const auto fk = BuscaForeignKeyCamp(foreignKeys, nomCamp);
    return fk ? fk->DonaTaulaReferenciada() : QString();
}

// --- Rebuild -----------------------------------------------------------------------------------

QString DonaNomProgramaDiccionari(const QString& programa)
{
    if (!programa.trimmed().isEmpty())
        return programa;
    const QString producte = DonaNomPrograma();
    if (!producte.trimmed().isEmpty())
        return producte;
    // Qt can give the program path only while an application object exists; without one, the Linux
    // link to the running binary is followed. A file "prog.bin" yields "PROG".
    const QString executable = QCoreApplication::instance()
                                   ? QCoreApplication::applicationFilePath()
                                   : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(executable).completeBaseName().toUpper();
}

void InicialitzaDefinicioTaules(tZ72DefTaules& taules, const QString& programa,
                                const tZ72HookTaulesEmpresa& hookEmpresa,
                                const tZ72CarregaCampsUsuari& carregaCampsUsuari, tZ72DadesDeThread* context)
{
    const QString nomPrograma = DonaNomProgramaDiccionari(programa);
    // Table numbers are positions in this vector, so the order of the filling calls below matters.
    // Pointers into the old dictionary are invalid from here on.
    taules.clear();

    if (hookEmpresa) {
        hookEmpresa(taules, nomPrograma, context);
        // Only a list whose definer stated where its own fields end can be cut back: a count of 0
        // means "not set yet" and would otherwise drop every field.
        if (carregaCampsUsuari)
            for (tZ72DefTaula& taula : taules) {
                tZ72DefinicioCamps& camps = taula.DefCamps;
                // With 12 fields and a count of 10, the last two go. The loader runs again for
                // this table at the end, so fields from an earlier load must not still be there.
                if (camps.PotTenirCampsExtra && camps.NumCampsNoExtra > 0 &&
                    camps.NumCampsNoExtra < camps.Count())
                    camps.SetCount(camps.NumCampsNoExtra);
            }
    }

    InicialitzaTaulesBDComuZ72(taules);
    InicialitzaTaulesBDComuPrograma(taules, nomPrograma);
    InicialitzaTaulesCorrespondencia(taules);

    for (tZ72DefTaula& taula : taules) {
        tZ72DefinicioCamps& camps = taula.DefCamps;
        if (taula.BusquedaNumColumnesFixes == 0)
            taula.BusquedaNumColumnesFixes = 2;
        // A list of 10 fields gets 10 here and 9 just below, a count and a last index. Both must
        // be set before the loader runs, or user fields would be counted as the table's own.
        // Values already stated by the definer are kept.
        if (camps.NumCampsNoExtra == 0)
            camps.NumCampsNoExtra = camps.Count();
        if (camps.UltimNumCampNoExtraACopiarDePredefinitsUsuari < 0)
            camps.UltimNumCampNoExtraACopiarDePredefinitsUsuari = camps.Count() - 1;
        if (carregaCampsUsuari && camps.PotTenirCampsExtra)
            carregaCampsUsuari(taula);
    }
}
