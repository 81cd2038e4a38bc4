#include "TestSupport.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.IdiomaItems.h"
#include "Z72.Util.TextCatalogue.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// Text ids the program's code asks for, each with the first file that asks for it.
using tUsos = std::map<int, QString>;

// The routines that take an interface text id as their first argument, read at their calls with
// a written number: the language layer's own and the small wrappers windows keep beside them
// (each gives a fallback text, which does not stand in for the catalogue's).
const char* const kCridesInterficie =
    "DonaTextIdioma|DonaHintIdioma|TextIdiomaOReserva|TextFrameTPT|TexteDispositiu|TextEtiquetaError|"
    "TextCampsExtra|TextCorrector|TextOReserva|TextId|Idi|Tx|T|Text|Texte|TexteAmbAny|Titol|TextRemeses";

struct tUsosCodi {
    tUsos Interficie;  // the screens' catalogue
    tUsos Llistats;    // the reports' catalogue
};

std::map<QString, QString> FitxersCodi()
{
    std::map<QString, QString> r;
    const QString arrel = testsupport::SourceDir();
    for (const QString& carpeta : {QStringLiteral("src"), QStringLiteral("app")}) {
        QDirIterator it(arrel + u'/' + carpeta, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString cami = it.next();
            QFile f(cami);
            if (f.open(QIODevice::ReadOnly))
                r.emplace(cami.mid(arrel.size() + 1), QString::fromUtf8(f.readAll()));
        }
    }
    return r;
}

tUsosCodi LlegeixUsos(const std::map<QString, QString>& fitxers)
{
    const QRegularExpression crida(QStringLiteral("(?<![\\w.>:])(?:%1)\\(\\s*(\\d{2,6})\\s*[,)]")
                                       .arg(QLatin1String(kCridesInterficie)));
    // Named text ids ("kTextXxx = 123" or "kTextXxx{123}"); "kTexto..." are positions.
    const QRegularExpression constant(QStringLiteral("\\bkText(?!o)\\w*\\s*(?:=|\\{)\\s*(\\d+)"));
    const QRegularExpression idioma(QStringLiteral("\\bIdioma\\(\\)\\.Llegeix(?:Text|Hint|SenseHint|TextiHint)\\(\\s*(\\d+)\\s*[,)]"));
    // A report's language: each number written in the read ("dto ? 32072 : 32071" gives both; a
    // base that an offset is added to is none).
    const QRegularExpression llistats(
        QStringLiteral("\\b(?:IdiomaLlistats|IdiomaDeLInforme)\\([^;()]*(?:\\([^;()]*\\))?[^;()]*\\)\\.LlegeixText\\(([^;]*?)\\);"));
    const QRegularExpression numero(QStringLiteral("\\b\\d{3,6}\\b(?!\\s*\\+)"));
    // Ids a control takes as its caption: a button's text (each number of "c ? 41020 : 41012"),
    // a grid column's title, a dialog question's text.
    const QRegularExpression assignat(QStringLiteral(
        "(?:\\.pTag|\\bCaption|\\bTitolNumIdioma|\\.Tag)\\s*=\\s*((?:[^;=]*\\?\\s*)?\\d{3,6}(?:\\s*:\\s*\\d{3,6})?)\\s*;"));
    // A window's labels and captioned fields: the id before the label's own words.
    const QRegularExpression etiqueta(QStringLiteral(
        "\\b(?:Etiqueta|fCamps\\.Afegeix)\\((?:[^;()]|\\([^()]*\\))*?,\\s*(\\d{3,6})\\s*,\\s*(?:QString|\"|u8)"));
    tUsosCodi usos;
    for (const auto& [relatiu, codi] : fitxers) {
        const auto afegeix = [&](tUsos& u, const QRegularExpression& re) {
            for (auto m = re.globalMatch(codi); m.hasNext();)
                u.emplace(m.next().captured(1).toInt(), relatiu);
        };
        afegeix(usos.Interficie, crida);
        afegeix(usos.Interficie, constant);
        afegeix(usos.Interficie, idioma);
        afegeix(usos.Interficie, etiqueta);
        for (auto m = assignat.globalMatch(codi); m.hasNext();)
            for (auto n = numero.globalMatch(m.next().captured(1)); n.hasNext();)
                usos.Interficie.emplace(n.next().captured(0).toInt(), relatiu);
        for (auto m = llistats.globalMatch(codi); m.hasNext();)
            for (auto n = numero.globalMatch(m.next().captured(1)); n.hasNext();)
                usos.Llistats.emplace(n.next().captured(0).toInt(), relatiu);
    }
    return usos;
}

// From the "(" at |obre|: the position after its ")" and the number of arguments at its level;
// -1 when it does not close. Quoted texts are skipped.
std::pair<qsizetype, int> Tanca(const QString& codi, qsizetype obre)
{
    int nivell = 0, arguments = 1;
    QChar cometa;
    for (qsizetype i = obre; i < codi.size(); ++i) {
        const QChar c = codi.at(i);
        if (!cometa.isNull()) {
            if (c == u'\\')
                ++i;
            else if (c == cometa)
                cometa = QChar();
        } else if (c == u'"' || c == u'\'') {
            cometa = c;
        } else if (c == u'(' || c == u'[' || c == u'{') {
            ++nivell;
        } else if (c == u')' || c == u']' || c == u'}') {
            if (--nivell == 0)
                return {i + 1, arguments};
        } else if (c == u',' && nivell == 1) {
            ++arguments;
        }
    }
    return {-1, 0};
}

// A text read and filled at once ("Text(12).arg(a, b)"): where, which text, how many values.
struct tOmplert {
    QString Fitxer;
    int Linia = 0;
    int Id = 0;
    int Valors = 0;
};

// Named ids of the tree: "kAbc = 12" in any file, kept where one name means one number.
std::map<QString, int> ConstantsUniques(const std::map<QString, QString>& fitxers)
{
    const QRegularExpression constant(QStringLiteral("\\b(k\\w+)\\s*(?:=|\\{)\\s*(\\d+)"));
    std::map<QString, std::set<int>> totes;
    for (const auto& [cami, codi] : fitxers)
        for (auto m = constant.globalMatch(codi); m.hasNext();) {
            const auto c = m.next();
            totes[c.captured(1)].insert(c.captured(2).toInt());
        }
    std::map<QString, int> r;
    for (const auto& [nom, valors] : totes)
        if (valors.size() == 1)
            r.emplace(nom, *valors.begin());
    return r;
}

std::vector<tOmplert> LlegeixOmplerts(const std::map<QString, QString>& fitxers)
{
    const QRegularExpression crida(QStringLiteral("(?<![\\w.>:])(?:%1)\\(").arg(QLatin1String(kCridesInterficie)));
    const QRegularExpression arg(QStringLiteral("\\s*\\.arg\\("));
    const QRegularExpression constant(QStringLiteral("\\b(k\\w+)\\s*(?:=|\\{)\\s*(\\d+)"));
    const std::map<QString, int> constants = ConstantsUniques(fitxers);
    std::vector<tOmplert> r;
    for (const auto& [cami, codi] : fitxers) {
        std::map<QString, int> propies;  // a file's own names come first
        for (auto m = constant.globalMatch(codi); m.hasNext();) {
            const auto c = m.next();
            propies.emplace(c.captured(1), c.captured(2).toInt());
        }
        for (auto m = crida.globalMatch(codi); m.hasNext();) {
            const auto c = m.next();
            const auto [fi, n] = Tanca(codi, c.capturedEnd() - 1);
            if (fi < 0)
                continue;
            const QString primer = codi.mid(c.capturedEnd(), fi - 1 - c.capturedEnd()).section(u',', 0, 0).trimmed();
            bool esNumero = false;
            int id = primer.toInt(&esNumero);
            if (!esNumero) {
                const auto p = propies.find(primer);
                const auto k = constants.find(primer);
                if (p != propies.end())
                    id = p->second;
                else if (k != constants.end())
                    id = k->second;
                else
                    continue;
            }
            tOmplert o{cami, int(codi.left(c.capturedStart()).count(u'\n')) + 1, id, 0};
            bool omplert = false;
            for (qsizetype p = fi;;) {
                const auto a = arg.match(codi, p, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
                if (!a.hasMatch())
                    break;
                const auto [fa, valors] = Tanca(codi, a.capturedEnd() - 1);
                if (fa < 0)
                    break;
                o.Valors += valors;
                omplert = true;
                p = fa;
            }
            if (omplert)
                r.push_back(o);
        }
    }
    return r;
}

QString Falten(const tUsos& usos, const TextCatalogue& cataleg)
{
    QString r;
    for (const auto& [id, fitxer] : usos)
        // A button's entry may hold its hint alone ("|hint"): present all the same.
        if (cataleg.LlegeixTextiHint(id).trimmed().isEmpty())
            r += QStringLiteral("\n  %1 (%2)").arg(id).arg(fitxer);
    return r;
}

TEST(CatalegTextos, EveryTextTheCodeAsksForIsInTheSpanishCatalogues)
{
    const tUsosCodi usos = LlegeixUsos(FitxersCodi());
    // The walk finds the calls: a few hundred ids, among them ones known from each form.
    ASSERT_GT(usos.Interficie.size(), 1000u);
    // 55480: the question of a print with no printer, once written in the code.
    // 41012: the pay button of the supplier payments; 30519 a label of the supplier window; 37016 a
    // grid column's title.
    for (int id : {41548, 3317, 92001, 55461, 3801, 55480, 41012, 30519, 37016})
        EXPECT_EQ(usos.Interficie.count(id), 1u) << id;
    for (int id : {32071, 32072})
        EXPECT_EQ(usos.Llistats.count(id), 1u) << id;

    TextCatalogue pantalles, informes;
    ASSERT_TRUE(pantalles.Load(testsupport::DataFile(QStringLiteral("data/lang/VQLANG01.txt"))));
    ASSERT_TRUE(informes.Load(testsupport::DataFile(QStringLiteral("data/lang/VQLANL01.txt"))));
    const QString faltenPantalles = Falten(usos.Interficie, pantalles);
    EXPECT_TRUE(faltenPantalles.isEmpty()) << "Missing in VQLANG01.txt:" << faltenPantalles.toStdString();
    const QString faltenInformes = Falten(usos.Llistats, informes);
    EXPECT_TRUE(faltenInformes.isEmpty()) << "Missing in VQLANL01.txt:" << faltenInformes.toStdString();
}

// A text filled with values ("%1", "%2", ...) gets a value for each of its markers, and a text
// with no marker is not filled (the values would be lost).
TEST(CatalegTextos, TextsFilledWithValuesGetOneForEachMarker)
{
    const std::vector<tOmplert> omplerts = LlegeixOmplerts(FitxersCodi());
    ASSERT_GT(omplerts.size(), 50u);
    TextCatalogue pantalles;
    ASSERT_TRUE(pantalles.Load(testsupport::DataFile(QStringLiteral("data/lang/VQLANG01.txt"))));
    const QRegularExpression marca(QStringLiteral("%([1-9])"));
    QString errors;
    int vistos = 0;
    for (const tOmplert& o : omplerts) {
        const QString text = pantalles.LlegeixTextiHint(o.Id).section(u'|', 0, 0);
        if (text.isEmpty())
            continue;
        ++vistos;
        std::set<int> marques;
        for (auto m = marca.globalMatch(text); m.hasNext();)
            marques.insert(m.next().captured(1).toInt());
        if (marques.empty() || int(marques.size()) > o.Valors)
            errors += QStringLiteral("\n  %1:%2 text %3 \"%4\" gets %5 value(s)")
                          .arg(o.Fitxer).arg(o.Linia).arg(o.Id).arg(text).arg(o.Valors);
    }
    EXPECT_GT(vistos, 50);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
}

// The words of a wording, to compare two of them: lower case, without accents, the words of four
// letters or more cut to their first five ("Cobro" and "cobrar" meet, "Aceptar" and "Cancelar" not).
std::set<QString> Raels(const QString& parText)
{
    QString t = parText;
    t.replace(QLatin1String("\\n"), QLatin1String(" ")).replace(u'#', u' ').remove(u'&');
    t = t.normalized(QString::NormalizationForm_D).toLower();
    QString sensAccents;
    for (const QChar c : t)
        if (c.category() != QChar::Mark_NonSpacing)
            sensAccents += c;
    std::set<QString> r;
    static const QRegularExpression paraula(QStringLiteral("[a-z]{4,}"));
    for (auto m = paraula.globalMatch(sensAccents); m.hasNext();)
        r.insert(m.next().captured(0).left(5));
    return r;
}

// A text the code asks for with its own wording beside it ("Tx(105, \"Aceptar\")") shows the
// catalogue's text: the two say the same thing. An id taken for another window's text (a caption
// showing another option's words, a button "Aceptar" that reads "Cancelar") shares no word with
// the wording the code gives.
TEST(CatalegTextos, ATextTheCodeAsksForSaysWhatTheCodeMeans)
{
    const QRegularExpression crida(QStringLiteral("(?<![\\w.>:])(?:%1|Missatge|Etiqueta|etiqueta|Afegeix)\\(\\s*(?:[\\w>.-]+\\s*,\\s*)?"
                                                  "(\\d{3,6})\\s*,\\s*(?:QStringLiteral\\(|QString::fromUtf8\\(|L\\(|u8)?\\s*\""
                                                  "((?:[^\"\\\\]|\\\\.)*)\"")
                                       .arg(QLatin1String(kCridesInterficie)));
    // Wordings that name the same thing in other words.
    const std::set<std::pair<QString, QString>> sinonims = {{QStringLiteral("Aviso"), QStringLiteral("Información")},
                                                            {QStringLiteral("Agenda"), QStringLiteral("Contactos")}};
    TextCatalogue pantalles;
    ASSERT_TRUE(pantalles.Load(testsupport::DataFile(QStringLiteral("data/lang/VQLANG01.txt"))));
    QString errors;
    int comparats = 0;
    for (const auto& [cami, codi] : FitxersCodi()) {
        for (auto m = crida.globalMatch(codi); m.hasNext();) {
            const auto c = m.next();
            const int id = c.captured(1).toInt();
            const QString propi = c.captured(2);
            const QString cataleg = pantalles.LlegeixTextiHint(id).section(u'|', 0, 0).trimmed();
            const std::set<QString> a = Raels(propi), b = Raels(cataleg);
            if (a.empty() || b.empty() || sinonims.count({cataleg, propi}))
                continue;
            ++comparats;
            bool comu = false;
            for (const QString& r : a)
                comu = comu || b.count(r);
            if (!comu)
                errors += QStringLiteral("\n  %1:%2 text %3 reads \"%4\" where the code means \"%5\"")
                              .arg(cami)
                              .arg(codi.left(c.capturedStart()).count(u'\n') + 1)
                              .arg(id)
                              .arg(cataleg, propi);
        }
    }
    EXPECT_GT(comparats, 1000);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
}

TEST(CatalegTextos, ShippedTextsCarryNoKnownSlips)
{
    TextCatalogue pantalles;
    ASSERT_TRUE(pantalles.Load(testsupport::DataFile(QStringLiteral("data/lang/VQLANG01.txt"))));
    QFile f(testsupport::DataFile(QStringLiteral("data/lang/VQLANG01.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString tot = QString::fromUtf8(f.readAll());
    for (const char* error : {"Venda", "Líinea", "progamas", "Gestion de", "AlbarÃ", "Ã¡", "Ã³", "Ã©"})
        EXPECT_FALSE(tot.contains(QString::fromUtf8(error))) << error;
}

// The code is written in UTF-8: a text with accents read as Latin-1 shows "AlbarÃ¡n".
TEST(CatalegTextos, TextsWrittenInTheCodeAreReadAsUtf8)
{
    const QRegularExpression latin1(
        QStringLiteral("QString\\s+(\\w+)\\(const char\\*\\s*\\w+\\)\\s*\\{\\s*return\\s+QString::fromLatin1\\("));
    const QRegularExpression directe(QStringLiteral("(?:QLatin1String|QLatin1StringView|QString::fromLatin1)\\(\\s*\"[^\"]*[^\\x00-\\x7f]"));
    QString errors;
    int helpers = 0;
    for (const auto& [cami, codi] : FitxersCodi()) {
        QStringList noms;
        for (auto m = latin1.globalMatch(codi); m.hasNext();)
            noms << m.next().captured(1);
        helpers += int(noms.size());
        for (const QString& nom : noms) {
            const QRegularExpression us(QStringLiteral("(?<![\\w.>:])%1\\(\\s*\"[^\"]*[^\\x00-\\x7f]").arg(nom));
            if (const auto m = us.match(codi); m.hasMatch())
                errors += QStringLiteral("\n  %1:%2").arg(cami).arg(codi.left(m.capturedStart()).count(u'\n') + 1);
        }
        if (const auto m = directe.match(codi); m.hasMatch())
            errors += QStringLiteral("\n  %1:%2").arg(cami).arg(codi.left(m.capturedStart()).count(u'\n') + 1);
    }
    EXPECT_GT(helpers, 10);  // the walk sees the Latin-1 helpers the code keeps for plain names
    EXPECT_TRUE(errors.isEmpty()) << "Accented texts read as Latin-1:" << errors.toStdString();
}

// A list written as one entry ("A|B|C") reads as all its items, from the catalogue or, without
// an entry, from the code's own list.
TEST(CatalegTextos, AListWrittenWithBarsReadsAsItsItems)
{
    ASSERT_TRUE(Idioma().ObraLlibreria(QStringLiteral("VQ"), false, 1, testsupport::DataFile(QStringLiteral("data/lang")) + u'/'));
    EXPECT_EQ(ItemsIdiomaOReserva(32066, QStringLiteral("x")),
              (QStringList{QStringLiteral("Normal"), QStringLiteral("Albarán"), QStringLiteral("Factura"),
                           QStringLiteral("Albarán y factura"), QStringLiteral("Ticket")}));
    EXPECT_EQ(ItemsIdiomaOReserva(40152, QStringLiteral("x")).size(), 3);
    EXPECT_EQ(ItemsIdiomaOReserva(999999, QStringLiteral("Uno|Dos")), (QStringList{QStringLiteral("Uno"), QStringLiteral("Dos")}));
    // The text alone is the first item only: the reason lists are read whole.
    EXPECT_EQ(Idioma().LlegeixText(32066), QStringLiteral("Normal"));
    Idioma().TancaLlibreria();
}

TEST(CatalegTextos, ALineBreakIsWrittenAsBackslashN)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("ZZLANG01.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1\tPrimera\\nSegunda|Pista\n2\tSola\n");
    f.close();
    TextCatalogue c;
    ASSERT_TRUE(c.Load(f.fileName()));
    EXPECT_EQ(c.LlegeixTextiHint(1), QStringLiteral("Primera\nSegunda|Pista"));
    EXPECT_EQ(c.LlegeixTextiHint(2), QStringLiteral("Sola"));
}

}  // namespace
