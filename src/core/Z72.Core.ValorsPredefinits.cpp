/*
 * Gathers the initial values of a new record from several sources, and reads and writes the XML
 * blob that holds a table's stored values. CalculaValorsPerDefecteiPredefinits starts from the
 * table's own calculation, lays the stored values over it, then the user fields' expressions and
 * last their queries; a caller can hand the result to OmpleValorsPerDefecteDataSet. The order
 * matters: expressions are computed from the values gathered before them, and query results are
 * written without looking at what is there. The user fields and their evaluation come through
 * static hooks, read at each call.
 */
#include "Z72.Core.ValorsPredefinits.h"

#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>

namespace {

// Written by DocumentValorsPredefinits and compared as text on reading, so a blob with another
// version, even "1", gives no stored values.
const QString kVersio = QStringLiteral("000001");

// The text of an option value as the program writes it.
QString TextDeValor(const QVariant& v)
{
    if (!v.isValid() || v.isNull() || EsVariantNull(v))
        return QString();
    // Money is a type of the program's own that QVariant::toString does not know, so it goes
    // through its own formatter.
    if (v.metaType() == QMetaType::fromType<Money>())
        return MonedaAText(v.value<Money>());
    return v.toString();
}

const tZ72DefinicioCamp* Camp(const tZ72DefTaula& taula, const QString& nom)
{
    // A name that is not in the dictionary gives nullptr; callers use this to pass over marks and
    // unknown fields.
    const int i = taula.DefCamps.IndexOf(nom);
    return i >= 0 ? taula.DefCamps.Items(i) : nullptr;
}

// Builds the mark of a field: "NOM" gives "-NOM".
QString Marca(const QString& nom)
{
    return QLatin1Char('-') + nom;
}

// A value that a user-field default may take the place of: blank, or 0 for numeric kinds.
bool EsBuit(const QVariant& v, bool numeric)
{
    const QString text = TextDeValor(v);
    // Compared as an amount and not as text, so that "0" and "0,00" count alike as nothing
    // entered.
    if (numeric)
        return TextAMoneda(text) == Money();
    return text.trimmed().isEmpty();
}

// One child element of the document's root: its name and, for CAMPO, its NOMBRE and VALOR.
struct ElementArrel {
    QString nom;
    QString text;
    bool teNombre = false;
    QString nombre;
    QString valor;
};

// Reads the root's name and its direct children in document order. On false the output lists may
// already hold part of the document, so the caller must drop them.
bool LlegeixDocument(const QByteArray& contingut, QString& arrel, QList<ElementArrel>& fills)
{
    QXmlStreamReader xml(contingut);
    // A document type declaration is refused: its entities are never expanded.
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement)
        if (xml.tokenType() == QXmlStreamReader::DTD)
            return false;
    if (xml.tokenType() != QXmlStreamReader::StartElement)
        return false;
    arrel = xml.name().toString();
    // readNextStartElement stops at the end tag of the current element. Each child therefore has
    // to be read to its own end, which readElementText does, or the next call would go on inside
    // it.
    while (xml.readNextStartElement()) {
        ElementArrel e;
        e.nom = xml.name().toString();
        if (e.nom == QLatin1String("CAMPO")) {
            while (xml.readNextStartElement()) {
                const QString fill = xml.name().toString();
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                // The first NOMBRE of a CAMPO counts and later ones are passed over, while a
                // repeated VALOR replaces the one before. Other children are read and dropped.
                if (fill == QLatin1String("NOMBRE") && !e.teNombre) {
                    e.teNombre = true;
                    e.nombre = text;
                } else if (fill == QLatin1String("VALOR")) {
                    e.valor = text;
                }
            }
        } else {
            e.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
        fills.append(e);
    }
    // A document cut short ends the loop like a complete one; the reader's error state is what
    // tells them apart.
    return !xml.hasError();
}

// Whether a user field's default is a query: one SELECT statement and nothing else.
bool EsConsultaUnica(const QString& text)
{
    // The splitter decides what a statement is, so "SELECT 1; DELETE ..." counts as two and is
    // refused, and so is an empty text.
    const QList<dal::ScriptStatement> sentencies = dal::SplitScript(text);
    if (sentencies.size() != 1)
        return false;
    const QString sentencia = sentencies.first().text.trimmed();
    // The word must end after its six letters: "select 1" passes, while "SELECTED" fails because
    // its character at index 6 is "E".
    return sentencia.left(6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0 &&
           (sentencia.size() == 6 || sentencia.at(6).isSpace());
}

// Runs a user field's query in a read-only transaction; false when it fails, is refused or returns no row.
bool ExecutaConsulta(dal::Connection& connexio, const QString& text, QVariant& valor)
{
    if (!EsConsultaUnica(text))
        return false;
    // A read-only transaction of its own; MySQL keeps one transaction per connection, so there
    // a transaction the caller left open is used as it is.
    std::unique_ptr<dal::Transaction> transaccio;
    if (connexio.engine() != dal::Engine::MySQL || !connexio.InTransaction()) {
        dal::TransactionOptions opcions;
        opcions.readOnly = true;
        transaccio = std::make_unique<dal::Transaction>(connexio, opcions);
    }
    bool fet = false;
    {
        // The inner block destroys the query before the transaction it runs in is rolled back. The
        // first column of the first row is the result; further rows are not read, and valor keeps
        // its content when there is none.
        dal::Query q(connexio, dal::SplitScript(text).first().text, transaccio.get());
        if (q.Open() && !q.Eof()) {
            valor = q.Value(0);
            fet = true;
        }
        q.Close();
    }
    // Nothing was written, so rollback is the ending for success and failure alike. A transaction
    // the caller left open is not touched here.
    if (transaccio)
        transaccio->Rollback();
    return fet;
}

}  // namespace

int AmbitValorsPredefinits(const tZ72DefTaula& parTaula)
{
    return parTaula.TipusBaseDades == tZ72BD_ComuPrograma || parTaula.TipusBaseDades == tZ72BD_ComuZ72 ? 1 : 3;
}

QString IdentificadorValorsPredefinits(const tZ72DefTaula& parTaula)
{
    // Five characters at most: a table named "ABCDEFG" gives "VPREDEF_ABCDE". The same text is the
    // root element of the document, and a blob whose root differs is not accepted.
    return QStringLiteral("VPREDEF_") + parTaula.Nom.left(5);
}

namespace {

// The settings blob from the main thread's databases, when no reader is installed.
bool LlegeixBlobPrincipal(int parAmbit, const QString& parIdentificador, QByteArray& parContingut)
{
    if (!ExisteixGLOB())
        return false;
    // Any exception while reading counts as "no stored values", so that a new record can still be
    // started.
    try {
        std::unique_ptr<QBuffer> stream;
        if (!LlegeixConfiguracioStream(quint8(parAmbit), parIdentificador, QString(), nullptr, stream) || !stream)
            return false;
        parContingut = stream->data();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

tZ72Opcions CarregaConfiguracioValorsPerDefecte(const tZ72DefTaula& parTaula, const QString& /*parCodi*/)
{
    tZ72Opcions resultat;
    // Set before anything can fail: each early return below still hands back the mark of the key
    // field.
    if (parTaula.DefCamps.Count() > 0 && parTaula.DefCamps.Items(0))
        resultat.fPosaValorOpcio(Marca(parTaula.DefCamps.Items(0)->NomCamp), QString(""));
    const QString identificador = IdentificadorValorsPredefinits(parTaula);
    QByteArray contingut;
    const auto& llegeix = tZ72HooksValorsPredefinits::OnLlegeixBlobConfiguracio;
    // An installed reader replaces the main thread's databases completely; when it returns false
    // there is no second attempt with LlegeixBlobPrincipal.
    if (!(llegeix ? llegeix(AmbitValorsPredefinits(parTaula), identificador, QString(), contingut)
                  : LlegeixBlobPrincipal(AmbitValorsPredefinits(parTaula), identificador, contingut)))
        return resultat;
    QString arrel;
    QList<ElementArrel> fills;
    if (!LlegeixDocument(contingut, arrel, fills) || arrel != identificador)
        return resultat;
    const auto versio = std::find_if(fills.begin(), fills.end(),
                                     [](const ElementArrel& e) { return e.nom == QLatin1String("VERSION"); });
    if (versio == fills.end() || versio->text != kVersio)
        return resultat;
    auto e = std::find_if(fills.begin(), fills.end(),
                          [](const ElementArrel& e) { return e.nom == QLatin1String("CAMPO"); });
    // Takes the first unbroken run of CAMPO elements and stops at any other element, so a CAMPO
    // after that is not read. One without NOMBRE is passed over, and an empty NOMBRE is kept.
    for (; e != fills.end() && e->nom == QLatin1String("CAMPO"); ++e)
        if (e->teNombre)
            resultat.fPosaValorOpcio(e->nombre, e->valor);
    return resultat;
}

// Gives the evaluator typed values, since the options may hold plain text. Variables take the
// dictionary's spelling of the field name, not that of the entry.
QList<tZ72VariableAvaluador> PassaValorsAAvaluador(const tZ72DefTaula& parTaula, const tZ72Opcions& parValors)
{
    QList<tZ72VariableAvaluador> variables;
    for (const tZ72Opcio& opcio : parValors.fOpcions) {
        const tZ72DefinicioCamp* camp = Camp(parTaula, opcio.Clau);
        if (!camp)
            continue;
        const QString text = TextDeValor(opcio.Valor);
        QVariant valor;
        switch (camp->Tipus) {
        case tNumeric:
        case tNumericPositiu:
        case tSubcompte:
            valor = TextAEnter64(text.trimmed());
            break;
        case tMoneda:
            valor = TextAMoneda(text).toDouble();
            break;
        case tData:
            // Values that are already dates are taken as they are, a plain date becoming midnight
            // of that day; the rest is read as text by DataDeTextOAvui.
            if (opcio.Valor.metaType().id() == QMetaType::QDate)
                valor = QDateTime(opcio.Valor.toDate(), QTime(0, 0));
            else if (opcio.Valor.metaType().id() == QMetaType::QDateTime)
                valor = opcio.Valor.toDateTime();
            else
                valor = DataDeTextOAvui(text);
            break;
        default:
            valor = text;
            break;
        }
        variables.append(tZ72VariableAvaluador{camp->NomCamp, valor});
    }
    return variables;
}

tZ72Opcions CalculaValorsPerDefecteiPredefinits(const tZ72DefTaula& parTaula, const QString& parCodi,
                                               dal::Connection* parConnexio, bool parAplicaPredefinitsCampsExtra)
{
    tZ72Opcions resultat;
    if (parTaula.OnCalculaCampsPerDefecte)
        resultat = parTaula.OnCalculaCampsPerDefecte(parCodi);

    // Without a code the stored values are left out, but the table's calculation and the user
    // fields still apply.
    if (!parCodi.isEmpty()) {
        const tZ72Opcions predefinits = CarregaConfiguracioValorsPerDefecte(parTaula, parCodi);
        // The first field (the key) always carries its mark: a stored value never reaches it.
        const tZ72DefinicioCamp* clau = parTaula.DefCamps.Count() > 0 ? parTaula.DefCamps.Items(0) : nullptr;
        for (const tZ72Opcio& opcio : predefinits.fOpcions) {
            const QString& nom = opcio.Clau;
            // A stored entry may itself be a mark, so the sign is cut before the name is looked
            // up: "-NOM" is tested as field NOM but is stored under "-NOM".
            const QString nomCamp = nom.startsWith(u'-') ? nom.mid(1).trimmed() : nom;
            if (clau && nomCamp.compare(clau->NomCamp, Qt::CaseInsensitive) == 0)
                continue;
            // A mark from the table's calculation keeps the stored value out: with "-NOM" present,
            // a stored "NOM" is not applied. Names the dictionary no longer has are dropped too.
            if (Camp(parTaula, nomCamp) && !resultat.ExisteixOpcio(Marca(nom)))
                resultat.fPosaValorOpcio(nom, opcio.Valor);
        }
    }

    const QList<tZ72CampUsuariPredefinit> campsUsuari =
        parAplicaPredefinitsCampsExtra && tZ72HooksValorsPredefinits::OnDonaCampsUsuari
            ? tZ72HooksValorsPredefinits::OnDonaCampsUsuari(parTaula)
            : QList<tZ72CampUsuariPredefinit>();
    if (!campsUsuari.isEmpty()) {
        // Taken once, before any user field is computed, so the result of one user field is not
        // visible to the expression of another.
        const QList<tZ72VariableAvaluador> variables = PassaValorsAAvaluador(parTaula, resultat);
        QList<tZ72Opcio> calculats;
        for (const tZ72CampUsuariPredefinit& campUsuari : campsUsuari) {
            const QString& text = campUsuari.Predefinit;
            // Texts holding SELECT in any case are left for the query loop below.
            if (text.trimmed().isEmpty() || text.toUpper().contains(QLatin1String("SELECT")))
                continue;
            QVariant valor = text;
            // A default that cannot be evaluated stands as the literal text, so a plain word can
            // serve as a default without quotes.
            try {
                if (tZ72HooksValorsPredefinits::OnAvaluaExpressio)
                    valor = tZ72HooksValorsPredefinits::OnAvaluaExpressio(text, variables);
            } catch (const std::exception&) {
                valor = text;
            }
            calculats.append(tZ72Opcio{campUsuari.NomCamp, valor});
        }
        // Expression results fill gaps and do not replace entered values. For a numeric field with
        // a computed 5, an entry holding 0 becomes 5 and one holding 3 stays 3. A blank mark takes
        // the result itself, and the plain entry is then left alone.
        for (const tZ72Opcio& calculat : calculats) {
            const tZ72DefinicioCamp* camp = Camp(parTaula, calculat.Clau);
            if (!camp)
                continue;
            const bool numeric = EsTipusDadaNumeric(camp->Tipus);
            const QString marca = Marca(calculat.Clau);
            if (resultat.ExisteixOpcio(marca) && EsBuit(resultat.fBuscaValorOpcio(marca), numeric)) {
                resultat.fPosaValorOpcio(marca, calculat.Valor);
                continue;
            }
            if (resultat.ExisteixOpcio(calculat.Clau) && !EsBuit(resultat.fBuscaValorOpcio(calculat.Clau), numeric))
                continue;
            resultat.fPosaValorOpcio(calculat.Clau, calculat.Valor);
        }
        if (parConnexio) {
            // Queries run after the expressions have been merged, and unlike them overwrite a
            // value that is not blank. One that fails, is refused or returns no row leaves the
            // entry as it was.
            for (const tZ72CampUsuariPredefinit& campUsuari : campsUsuari) {
                if (!campUsuari.Predefinit.toUpper().contains(QLatin1String("SELECT")))
                    continue;
                QVariant valor;
                if (!ExecutaConsulta(*parConnexio, campUsuari.Predefinit, valor))
                    continue;
                const QString marca = Marca(campUsuari.NomCamp);
                resultat.fPosaValorOpcio(resultat.ExisteixOpcio(marca) ? marca : campUsuari.NomCamp, valor);
            }
        }
    }

    // Repeated at the end because the table's calculation or a user field may have touched the
    // key's mark since; the result leaves here with that mark blank.
    if (parTaula.DefCamps.Count() > 0 && parTaula.DefCamps.Items(0))
        resultat.fPosaValorOpcio(Marca(parTaula.DefCamps.Items(0)->NomCamp), QString(""));
    return resultat;
}

void OmpleValorsPerDefecteDataSet(tZ72Taula& parTaula, const tZ72Opcions& parValors)
{
    // Marks drop out by this test, as the dataset has no field of such a name. Entries are written
    // in list order.
    for (const tZ72Opcio& opcio : parValors.fOpcions)
        if (parTaula.FieldIndex(opcio.Clau) >= 0)
            parTaula.SetFieldByName(opcio.Clau, opcio.Valor);
}

// Must stay in step with CarregaConfiguracioValorsPerDefecte: VERSION first, then the CAMPO
// elements with nothing between them, under a root named as the identifier.
QByteArray DocumentValorsPredefinits(const QString& parIdentificador, const QList<tZ72Opcio>& parValors)
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.writeStartElement(parIdentificador);
    xml.writeTextElement(QStringLiteral("VERSION"), kVersio);
    for (const tZ72Opcio& opcio : parValors) {
        xml.writeStartElement(QStringLiteral("CAMPO"));
        xml.writeTextElement(QStringLiteral("NOMBRE"), opcio.Clau);
        xml.writeTextElement(QStringLiteral("VALOR"), TextDeValor(opcio.Valor));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    // Latin-1 document; characters outside it are written as references by the escaping below.
    QByteArray resultat = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n");
    // The writer has already escaped the markup characters, so the "&" added here is not escaped
    // again. A character below 256 is one byte; the euro sign, U+20AC, becomes "&#8364;".
    for (const QChar c : text) {
        if (c.unicode() < 256)
            resultat.append(char(c.unicode()));
        else
            resultat.append(QStringLiteral("&#%1;").arg(c.unicode()).toLatin1());
    }
    return resultat;
}
