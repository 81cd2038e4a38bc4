/*
 * Carries a new list of extra fields from check to storage. ImportaCampsExtra reads a file into a
 * trial model and hands it to GravaEstructuraCampsExtra, which has the table altered by
 * ActualitzaEstructuraCampsExtraTaula, then stores the layout document and then updates the shared
 * model. The alteration rests on CanviEstructuraCampsExtra, which pairs new fields with old
 * columns: an entry without an old name is a new column, one without a new name a dropped one.
 * Failures come back in the result's Error text, which must be empty for the next step to run.
 */
#include "Z72.CampsExtra.Estructura.h"

#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <QDomDocument>
#include <QSet>

namespace {

tZ72DadesDeThread& Context(tZ72DadesDeThread* parContext)
{
    // The fallback is dereferenced, so the main thread's context must exist before a null is
    // passed.
    return parContext ? *parContext : *GLOB().ThreadPrincipal;
}

QString TextOReserva(int parId, const QString& parReserva)
{
    // An empty text and the number itself written in digits both count as "no text": "3732" for
    // 3732 gives the reserve.
    const QString text = DonaTextIdioma(parId);
    return text.isEmpty() || text == QString::number(parId) ? parReserva : text;
}

// The column default of a field by its kind: 0 for numbers, empty text for texts, none for
// dates and memos.
QVariant ValorPerDefecteColumna(tZ72TipusDada parTipus)
{
    switch (parTipus) {
    case tCaracter: return QVariant(QStringLiteral(""));
    case tData:
    case tMemorandum: return QVariant();
    default: return QVariant(0);
    }
}

void OmpleNou(tZ72BDEstructuraTaulaCampExtraCanvi& c, const tZ72cExtraEstructuraCamp& camp)
{
    c.NomCamp = camp.NomCamp;
    c.Tipus = tZ72cExtraControls::TipusAtZ72TipusDada(camp.Tipus);
    c.Constraints = tcNormal;
    // Clamped before narrowing: 70000 becomes 65535, where a bare cast would wrap it to 4464.
    c.Longitud = quint16(qBound(0, camp.Longitud, 65535));
    c.Decimals = quint8(qBound(0, camp.Decimals, 255));
    c.Predefinit = camp.Predefinit;
    c.ValorPerDefecte = ValorPerDefecteColumna(c.Tipus);
}

void OmpleAntic(tZ72BDEstructuraTaulaCampExtraCanvi& c, const tZ72cExtraEstructuraCamp& camp)
{
    c.Antic_NomCamp = camp.NomCamp;
    c.Antic_Tipus = tZ72cExtraControls::TipusAtZ72TipusDada(camp.Tipus);
    c.Antic_Constraints = tcNormal;
    c.Antic_Longitud = quint16(qBound(0, camp.Longitud, 65535));
    c.Antic_Decimals = quint8(qBound(0, camp.Decimals, 255));
    c.Antic_Predefinit = camp.Predefinit;
    c.Antic_ValorPerDefecte = ValorPerDefecteColumna(c.Antic_Tipus);
}

bool MateixaColumna(const tZ72BDEstructuraTaulaCampExtraCanvi& c)
{
    // Names are compared with case, so "Nota" to "NOTA" is a change although IndexCampEstructura
    // pairs the two. Predefinit is left out because a new default text does not alter the column;
    // the caller checks it apart. New and dropped columns differ here by their one empty name.
    return c.NomCamp == c.Antic_NomCamp && c.Tipus == c.Antic_Tipus && c.Constraints == c.Antic_Constraints
           && c.Longitud == c.Antic_Longitud && c.Decimals == c.Antic_Decimals
           && c.ValorPerDefecte == c.Antic_ValorPerDefecte;
}

}  // namespace

QString TextDissenyIncorrecte()
{
    return TextOReserva(3732, QStringLiteral("La definición de los campos extra no es correcta. No se ha grabado."));
}

QString TextImportacioIncorrecta()
{
    return TextOReserva(3763, QStringLiteral("El fichero no contiene una configuración de campos extra válida."));
}

bool EsNomCampValid(const QString& parNom)
{
    // Plain ranges instead of QChar::isLetter, which would also accept "ñ" or "á". An empty name
    // passes this loop.
    for (const QChar c : parNom)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    return true;
}

QString ValidaEstructuraCampsExtra(const tZ72cExtraEstructura& parNova, const tZ72DefTaula* parTaula)
{
    // Stands in for a missing table, so that NomCampUsuariValid can still check the name itself.
    static const tZ72DefTaula senseTaula;
    QSet<QString> vistos;
    for (const tZ72cExtraEstructuraCamp& camp : parNova) {
        // Stays empty when the character check fails first, as for "año"; the generic message is
        // used then. Otherwise NomCampUsuariValid can give its own reason.
        QString error;
        // An empty name is refused: it is never read as "drop this column".
        if (!EsNomCampValid(camp.NomCamp) || !NomCampUsuariValid(camp.NomCamp, parTaula ? *parTaula : senseTaula, error))
            return error.isEmpty() ? QStringLiteral("El nombre del campo %1 no es válido").arg(camp.NomCamp) : error;
        // The key is in capitals, so "Nota" and "NOTA" count as the same field.
        const QString clau = camp.NomCamp.toUpper();
        if (vistos.contains(clau))
            return QStringLiteral("El campo %1 está repetido").arg(camp.NomCamp);
        vistos.insert(clau);
        // Any letter but A, F and M is a number, the same reading as TipusAtZ72TipusDada.
        const bool numeric = camp.Tipus != u'A' && camp.Tipus != u'F' && camp.Tipus != u'M';
        if (numeric && camp.Longitud > 15)
            return QStringLiteral("El campo numérico %1 no puede tener más de 15 dígitos").arg(camp.NomCamp);
        // With 2 decimals a length of 4 passes and 3 is refused. This runs before the check for a
        // length under 1, so length 0 with 1 decimal gets this message.
        if (numeric && camp.Decimals > 0 && camp.Longitud < camp.Decimals + 2)
            return QStringLiteral("El campo numérico %1 necesita al menos %2 dígitos para %3 decimales")
                .arg(camp.NomCamp)
                .arg(camp.Decimals + 2)
                .arg(camp.Decimals);
        if (numeric && (camp.Longitud < 1 || camp.Decimals < 0))
            return QStringLiteral("La longitud del campo %1 no es válida").arg(camp.NomCamp);
        if (camp.Tipus == u'A' && (camp.Longitud >= 256 || camp.Longitud < 1))
            return QStringLiteral("El campo de texto %1 debe tener entre 1 y 255 caracteres").arg(camp.NomCamp);
    }
    return QString();
}

tZ72CanviEstructuraCampsExtraTaula CanviEstructuraCampsExtra(const QString& parNomTaula,
                                                             const tZ72cExtraEstructura& parAntiga,
                                                             const tZ72cExtraEstructura& parNova)
{
    tZ72CanviEstructuraCampsExtraTaula canvi;
    canvi.NomTaula = parNomTaula;
    // One mark per old column that already has a successor. The names kept are marked in a pass of
    // their own, before any renaming, so the result does not depend on the order of the new
    // fields.
    std::vector<bool> usat(parAntiga.size(), false);
    // Old columns kept under their own name are never taken over by another field.
    for (const tZ72cExtraEstructuraCamp& camp : parNova)
        if (const int k = IndexCampEstructura(parAntiga, camp.NomCamp); k >= 0)
            usat[size_t(k)] = true;
    // With fields of one type, old [A, B] and new [A, C] make C a rename of B. Old [A, B] and new
    // [B, C] keep B, make C a new column since B at its place is taken, and drop A.
    for (size_t i = 0; i < parNova.size(); ++i) {
        tZ72BDEstructuraTaulaCampExtraCanvi c;
        OmpleNou(c, parNova[i]);
        const int k = IndexCampEstructura(parAntiga, parNova[i].NomCamp);
        if (k >= 0) {
            OmpleAntic(c, parAntiga[size_t(k)]);
        } else if (i < parAntiga.size() && !usat[i] && parAntiga[i].Tipus == parNova[i].Tipus) {
            // Marked at once, or the loop below would also drop the column just renamed.
            OmpleAntic(c, parAntiga[i]);
            usat[i] = true;
        }
        canvi.Camps.push_back(c);
    }
    // What is still unmarked has no successor. The entry carries just the old name; its empty new
    // name is what tells a drop from a change.
    for (size_t k = 0; k < parAntiga.size(); ++k)
        if (!usat[k]) {
            tZ72BDEstructuraTaulaCampExtraCanvi c;
            c.Antic_NomCamp = parAntiga[k].NomCamp;
            canvi.Camps.push_back(c);
        }
    return canvi;
}

tZ72ResultatCampsExtra ActualitzaEstructuraCampsExtraTaula(const QString& parNomTaula,
                                                           const tZ72cExtraEstructura& parAntiga,
                                                           const tZ72cExtraEstructura& parNova,
                                                           tZ72DadesDeThread* parContext)
{
    tZ72ResultatCampsExtra r;
    tZ72DadesDeThread& context = Context(parContext);
    // A negative index means the dictionary lacks the table; the check then runs without the
    // table's own fields.
    const int n = context.QuinaTaulaEs(parNomTaula);
    const QString motiu = ValidaEstructuraCampsExtra(parNova, n >= 0 ? &context.Taules[size_t(n)] : nullptr);
    if (!motiu.isEmpty()) {
        r.Invalid = true;
        r.Error = TextDissenyIncorrecte() + QStringLiteral("\n") + motiu;
        return r;
    }
    tZ72CanviEstructuraCampsExtraTaula canvi = CanviEstructuraCampsExtra(parNomTaula, parAntiga, parNova);
    for (size_t i = 0; i < canvi.Camps.size(); ++i) {
        const tZ72BDEstructuraTaulaCampExtraCanvi& c = canvi.Camps[i];
        // An entry's place is the new column order, so an old column found at another index has
        // moved: old [A, B] and new [X, A, B] put A at 1 instead of 0. New and dropped columns are
        // left to the comparison below.
        if (!c.Antic_NomCamp.isEmpty() && !c.NomCamp.isEmpty()
            && IndexCampEstructura(parAntiga, c.Antic_NomCamp) != int(i))
            r.HaCanviatEstructura = true;  // the column moves
        if (!MateixaColumna(c))
            r.HaCanviatEstructura = true;
        if (c.Predefinit != c.Antic_Predefinit)
            r.HaCanviatPredefinits = true;
    }
    // A change in default texts alone ends here as a success, with HaCanviatPredefinits set and
    // the table untouched.
    if (!r.HaCanviatEstructura)
        return r;
    if (!canvi.ExecutaCanvi(&context)) {
        r.Error = canvi.Errors.join(u'\n');
        // Correcte() looks at nothing but Error, so a failure without messages needs a text here
        // or it would pass for a success.
        if (r.Error.isEmpty())
            r.Error = QStringLiteral("No se ha podido cambiar la tabla %1").arg(parNomTaula);
    }
    return r;
}

tZ72ResultatCampsExtra GravaEstructuraCampsExtra(tZ72cExtraControls& parModel, const tZ72cExtraControls& parDisseny,
                                                 quint8 parAmbit, tZ72DadesDeThread* parContext)
{
    tZ72ResultatCampsExtra r;
    tZ72DadesDeThread& context = Context(parContext);
    // The document is made first: a design it cannot hold alters nothing.
    QDomDocument doc;
    QString error;
    if (!parDisseny.GravaADocXML(doc, &error)) {
        r.Invalid = true;
        r.Error = TextDissenyIncorrecte() + QStringLiteral("\n") + error;
        return r;
    }
    r = ActualitzaEstructuraCampsExtraTaula(parModel.NomTaula, parModel.EstructuraBD, parDisseny.EstructuraBD, &context);
    if (!r.Correcte())
        return r;
    try {
        GravaConfiguracioXML(parAmbit, IdentCampsExtra(parModel.NomTaula), QString(), &context, doc);
    } catch (const Exception& e) {
        r.Error = e.message();
        return r;
    }
    // CopiaDe deletes the shared model's tabs and controls and makes new ones, so pointers to the
    // old ones are dead after this line.
    parModel.CopiaDe(parDisseny);
    // Must follow CopiaDe, as it takes the table name and lengths from the model's new contents.
    parModel.ModificaCampsAConnexioEmpresaActual(&context);
    return r;
}

tZ72ResultatCampsExtra ImportaCampsExtra(tZ72cExtraControls& parModel, const QByteArray& parFitxer,
                                         tZ72DadesDeThread* parContext)
{
    tZ72ResultatCampsExtra r;
    tZ72DadesDeThread& context = Context(parContext);
    QDomDocument doc;
    // A trial model takes the file, so a bad one leaves parModel untouched. It has the shared
    // model's table name and sizes; the nombre_tabla in the file is not compared with them, so a
    // layout written for another table can be read too.
    tZ72cExtraControls prova(nullptr, parModel.NomTaula, parModel.NumPestanyes, parModel.Amplada, parModel.Alcada,
                             nullptr, &context);
    if (!LlegeixDocumentCampsExtra(parFitxer, doc) || !prova.CarregaDeDocXML(doc)) {
        r.Invalid = true;
        r.Error = TextImportacioIncorrecta();
        return r;
    }
    return GravaEstructuraCampsExtra(parModel, prova, AmbitCampsExtra(context, parModel.NomTaula), &context);
}
