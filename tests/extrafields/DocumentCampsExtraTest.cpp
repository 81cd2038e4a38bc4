// The layout document of the extra fields: what a model writes reads back the same and passes
// outside XML readers (a euro sign included), the reading rules for odd or older documents,
// documents that are no layout, and the tab count a model keeps.
#include "TestSupport.h"
#include "Z72.CampsExtra.h"
#include "Z72.Core.Glob.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A model with nothing in it (no table in the dictionary, so nothing is read from a database).
std::unique_ptr<tZ72cExtraControls> ModelBuit(int pestanyes = 3, int ample = 0, int alt = 0)
{
    // The stub carries version 000001 because loading refuses other versions, as the cases further
    // down show with 000002 and with no version at all. It goes in as the model's starting
    // document and defines no fields.
    QDomDocument doc;
    doc.setContent(QByteArray("<c_extra><VERSION>000001</VERSION><estructuraBD/></c_extra>"));
    return std::make_unique<tZ72cExtraControls>(nullptr, QStringLiteral("KDCLI"), pestanyes, ample, alt, &doc);
}

// Reads in the two steps the program has: bytes into a DOM, then the DOM into a fresh model with
// the given tab count and size limits. The checks are EXPECT because ASSERT needs a function
// returning void, so a failed load is recorded and the model still comes back.
std::unique_ptr<tZ72cExtraControls> Llegeix(const QByteArray& xml, int pestanyes = 3, int ample = 0, int alt = 0)
{
    auto m = ModelBuit(pestanyes, ample, alt);
    QDomDocument doc;
    EXPECT_TRUE(LlegeixDocumentCampsExtra(xml, doc));
    EXPECT_TRUE(m->CarregaDeDocXML(doc));
    return m;
}

// Wraps a body in the root element and the accepted version. The declaration says ISO-8859-1, so
// text outside ASCII in the body must be given as Latin-1 bytes or character references, not as
// UTF-8.
QByteArray Document(const char* cos)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><c_extra><VERSION>000001</VERSION>") + cos
           + "</c_extra>";
}

// Every item of every tab, one line each, in model order: what the document carried.
QStringList Descriu(const tZ72cExtraControls& m)
{
    // Size limits of the model are not part of this text; tests that depend on them check Amplada
    // and Alcada themselves.
    QStringList linies;
    for (const tZ72cExtraEstructuraCamp& c : m.EstructuraBD)
        linies << QStringLiteral("camp %1 %2 %3 %4 [%5]").arg(c.NomCamp, QString(c.Tipus)).arg(c.Longitud).arg(c.Decimals).arg(c.Predefinit);
    for (tZ72cExtraControlScrollbox* p : m.Pestanyes()) {
        linies << QStringLiteral("hoja [%1]").arg(p->Texte);
        for (tZ72cExtraControl* c : p->Items()) {
            // An item of no known kind still gives a line with its position, so it cannot vanish
            // unnoticed. For an editor the value list is copied before its control characters 1
            // and 2 become | and ;, since replace() works in place and would alter the model under
            // test.
            QString t = QStringLiteral("  %1,%2 ").arg(c->x).arg(c->y);
            if (auto* l = dynamic_cast<tZ72cExtraControlStaticText*>(c))
                t += QStringLiteral("etiqueta ") + l->Texte;
            else if (auto* e = dynamic_cast<tZ72cExtraControlEdit*>(c))
                t += QStringLiteral("editor %1 %2").arg(e->Camp, QString(e->Valors).replace(QChar(1), u'|').replace(QChar(2), u';'));
            else if (auto* me = dynamic_cast<tZ72cExtraControlMemo*>(c))
                t += QStringLiteral("memo %1 %2x%3").arg(me->Camp).arg(me->Amplada).arg(me->Alcada);
            else if (auto* f = dynamic_cast<tZ72cExtraControlMarc*>(c))
                t += QStringLiteral("marco %1 %2x%3").arg(f->Texte).arg(f->Amplada).arg(f->Alcada);
            linies << t;
        }
    }
    return linies;
}

// Members are destroyed in reverse order, so the instance goes before the install root it was
// created under.
class DocumentCampsExtra : public ::testing::Test {
protected:
    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
};

// The path is model, document, bytes, outside readers, second model, second document, third model.
// Each item is created with a tab as its parent and thereby joins that tab's items, in creation
// order.
TEST_F(DocumentCampsExtra, WrittenLayoutReadsBackTheSameAndPassesOutsideReaders)
{
    auto m = ModelBuit();
    // The euro sign in a default, and later in a caption, a label and a value list, takes the same
    // character through each kind of text the document holds. ALTA gets no editor, so a field
    // without an item must survive as well.
    m->EstructuraBD = {{"NOTA", u'A', 40, 0, U("sin €")}, {"IMPORTE", u'N', 9, 2, "0"}, {"ALTA", u'F', 1, 0, ""},
                       {"DETALLE", u'M', 1, 0, ""}, {"ZONA", u'A', 2, 0, ""}};
    const QList<tZ72cExtraControlScrollbox*> p = m->Pestanyes();
    // The first tab stays empty: it is written after the others, under the default caption.
    p[1]->Texte = U("Más datos €");
    auto* l = new tZ72cExtraControlStaticText(p[1]);
    l->x = 10, l->y = 12, l->Texte = U("Precio en € <neto> & \"IVA\"");
    auto* e = new tZ72cExtraControlEdit(p[1]);
    e->x = 150, e->y = 12, e->Camp = "NOTA";
    auto* z = new tZ72cExtraControlEdit(p[1]);
    z->x = 150, z->y = 40, z->Camp = "ZONA";
    // An entry without a shown text and one without a value.
    z->Valors = QStringLiteral("N") + kSeparadorValorText + kSeparadorEntrada + kSeparadorValorText + U("Sur €")
                + kSeparadorEntrada;
    auto* me = new tZ72cExtraControlMemo(p[1]);
    me->x = 10, me->y = 80, me->Amplada = 0, me->Alcada = 90, me->Camp = "DETALLE";
    auto* f = new tZ72cExtraControlMarc(p[1]);
    f->x = 5, f->y = 5, f->Amplada = 300, f->Alcada = 70, f->Texte = "Datos";
    // An item whose field is missing and one never placed on a window are still written.
    auto* perdut = new tZ72cExtraControlEdit(p[2]);
    // The name is absent from EstructuraBD, and x and y are left at their initial values.
    perdut->Camp = "NO_EXISTE";

    QDomDocument doc;
    ASSERT_TRUE(m->GravaADocXML(doc));
    const QByteArray bytes = BytesDocumentCampsExtra(doc);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    // ISO-8859-1 has no euro sign, so a raw byte could not stand for it; 8364 is U+20AC in
    // decimal.
    EXPECT_TRUE(bytes.contains("&#8364;")) << "the euro sign is a character reference";

    QTemporaryDir dir;
    const QString fitxer = dir.filePath("layout.xml");
    QFile f1(fitxer);
    ASSERT_TRUE(f1.open(QIODevice::WriteOnly));
    f1.write(bytes);
    // Closing flushes the buffered bytes; without it the outside programs could read a truncated
    // file.
    f1.close();
    // Starts at a failing value, so a run that never sets the exit code does not pass as success.
    int codi = -1;
    testsupport::RunProgram("xmllint", {"--noout", fitxer}, &codi);
    EXPECT_EQ(codi, 0) << "xmllint refused the document";
    // find() takes the first label in document order, which is the one on the filled tab because
    // the empty tab is written last. unicode_escape keeps the output ASCII, so the comparison does
    // not depend on the console's encoding.
    const QString py = testsupport::RunProgram(
        "python3", {"-c", "import sys,xml.etree.ElementTree as E; r=E.parse(sys.argv[1]).getroot(); "
                          "print(r.tag, r.find('hoja/etiqueta/texto').text.encode('unicode_escape').decode())",
                    fitxer},
        &codi);
    EXPECT_EQ(codi, 0);
    EXPECT_EQ(py.trimmed(), QStringLiteral("c_extra Precio en \\u20ac <neto> & \"IVA\""));

    auto llegit = Llegeix(bytes);
    QStringList esperat = Descriu(*m);
    // Read back: the empty first tab is now the last one, with the default caption; the empty
    // value came back as one blank.
    auto relectura = Descriu(*llegit);
    EXPECT_EQ(llegit->EstructuraBD, m->EstructuraBD);
    const QStringList items = relectura.filter(QStringLiteral("editor ZONA"));
    ASSERT_EQ(items.size(), 1);
    // The list written was N with no text, then no value with the text "Sur €". Both entries keep
    // their place, and only the missing value differs, as the blank before the second |.
    EXPECT_EQ(items.first(), U("  150,40 editor ZONA N|; |Sur €;"));
    ASSERT_EQ(llegit->Pestanyes().size(), 3);
    // Old tab 1 is now 0, old tab 2 is now 1 and the empty old tab 0 is now 2. The five items are
    // a label, two editors, a memo and a frame.
    EXPECT_EQ(llegit->Pestanyes()[0]->Texte, U("Más datos €"));
    EXPECT_EQ(llegit->Pestanyes()[0]->Items().size(), 5);
    EXPECT_EQ(llegit->Pestanyes()[1]->Items().size(), 1) << "the item of a missing field is kept";
    EXPECT_TRUE(llegit->Pestanyes()[2]->Items().isEmpty());
    EXPECT_EQ(llegit->Pestanyes()[2]->Texte, TextPestanyaCampsExtra());

    // Written again, the same document.
    QDomDocument doc2;
    ASSERT_TRUE(llegit->GravaADocXML(doc2));
    auto tercer = Llegeix(BytesDocumentCampsExtra(doc2));
    // Compared with the first reading, not with the model built by hand: the first pass moves the
    // empty tab and fills the blank value, and only from then on must the text stay stable.
    EXPECT_EQ(Descriu(*tercer), relectura);
}

TEST_F(DocumentCampsExtra, ReadingRulesForOddAndOlderDocuments)
{
    // A1 has a lower-case type letter and A2 an empty one with a length that is no number.
    // SIN_LONG has no length at all, and a second tab follows an unknown element.
    auto m = Llegeix(Document(
        "<estructuraBD>"
        "<defcampo><nombre>A1</nombre><tipo>n</tipo><longitud>10</longitud></defcampo>"
        "<defcampo><nombre>A2</nombre><tipo></tipo><longitud>x</longitud><decimales>3</decimales></defcampo>"
        "<defcampo><nombre>SIN_LONG</nombre><tipo>A</tipo></defcampo>"
        "<defcampo><nombre>N1</nombre><tipo>N</tipo><longitud>8</longitud><decimales>2</decimales>"
        "<predefinido>1,5</predefinido></defcampo>"
        "</estructuraBD>"
        "<hoja><nombre>Campos Extra</nombre>"
        "<etiqueta><x>4</x><texto>Uno</texto></etiqueta>"
        "<editor><x>9</x><y>8</y><campo>A1</campo><EtiTexto>Vieja</EtiTexto><EtiX>1</EtiX></editor>"
        "<editor><campo>A2</campo><EtiX>3</EtiX></editor>"
        "<memo><x>1</x><campo>N1</campo><w>120</w><h>40</h></memo>"
        "<marco><texto>M</texto></marco>"
        "</hoja>"
        "<otro/>"
        "<hoja><nombre>No se lee</nombre><etiqueta/></hoja>"));
    // Both odd types become A; A2 gets length 5 and loses its 3 decimals, and SIN_LONG is left
    // out. The old EtiTexto turns into a label of its own after its editor, at 1,0, while EtiX
    // without a text gives none. Missing coordinates read as 0. Tabs end at the unknown element,
    // so the last two are padding.
    EXPECT_EQ(Descriu(*m), QStringList({
                               "camp A1 A 10 0 []", "camp A2 A 5 0 []", "camp N1 N 8 2 [1,5]",
                               "hoja [" + TextPestanyaCampsExtra() + "]",
                               "  4,0 etiqueta Uno",
                               "  9,8 editor A1 ",
                               "  1,0 etiqueta Vieja",
                               "  0,0 editor A2 ",
                               "  1,0 memo N1 120x40",
                               "  0,0 marco M 0x0",
                               "hoja [" + TextPestanyaCampsExtra() + "]",
                               "hoja [" + TextPestanyaCampsExtra() + "]",
                           }));

    // Size limits: a limited model takes the document's; one without limits keeps none.
    const QByteArray medida = Document("<ancho>800</ancho><alto>0</alto><estructuraBD/>");
    // The model starts at 500 by 300. The document's 800 replaces the width, but its 0 does not
    // replace the height.
    auto limitat = Llegeix(medida, 1, 500, 300);
    EXPECT_EQ(limitat->Amplada, 800);
    EXPECT_EQ(limitat->Alcada, 300);
    auto lliure = Llegeix(medida);
    EXPECT_EQ(lliure->Amplada, 0);
    EXPECT_EQ(lliure->Alcada, 0);

    // Tabs: a model of three keeps the first three of five, and pads a document of one.
    const QByteArray cinc = Document("<estructuraBD/><hoja><nombre>1</nombre></hoja><hoja><nombre>2</nombre></hoja>"
                                     "<hoja><nombre>3</nombre></hoja><hoja><nombre>4</nombre></hoja>"
                                     "<hoja><nombre>5</nombre></hoja>");
    auto tres = Llegeix(cinc);
    ASSERT_EQ(tres->Pestanyes().size(), 3);
    EXPECT_EQ(tres->Pestanyes()[2]->Texte, "3");
    auto una = Llegeix(Document("<estructuraBD/><hoja><nombre>Sola</nombre></hoja>"));
    ASSERT_EQ(una->Pestanyes().size(), 3);
    EXPECT_EQ(una->Pestanyes()[0]->Texte, "Sola");
    EXPECT_EQ(una->Pestanyes()[1]->Texte, TextPestanyaCampsExtra());
}

TEST_F(DocumentCampsExtra, DocumentsThatAreNoLayoutLeaveTheModelAsItWas)
{
    // The model is given a field, a caption and a label first, so that a partial load or a
    // clearing would show in its description.
    auto m = Llegeix(Document("<estructuraBD><defcampo><nombre>NOTA</nombre><tipo>A</tipo><longitud>9</longitud>"
                              "</defcampo></estructuraBD><hoja><nombre>T</nombre><etiqueta/></hoja>"));
    const QStringList abans = Descriu(*m);
    const struct {
        const char* xml;
        bool llegible;  // parses as a document at all
    } casos[] = {
        {"<?xml version=\"1.0\"?><cfg_busca><VERSION>000001</VERSION></cfg_busca>", true},
        {"<?xml version=\"1.0\"?><c_extra><VERSION>000002</VERSION><estructuraBD/></c_extra>", true},
        {"<?xml version=\"1.0\"?><c_extra><estructuraBD/></c_extra>", true},
        {"<?xml version=\"1.0\"?>", false},
        {"no es xml", false},
        // A document type declaration is refused: no entity is expanded or fetched.
        {"<?xml version=\"1.0\"?><!DOCTYPE c_extra [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
         "<c_extra><VERSION>000001</VERSION><nombre_tabla>&e;</nombre_tabla></c_extra>",
         false},
    };
    // One model goes through all the cases. The first three parse but are refused on loading, for
    // their root name or version; the others must already fail at parsing, and are never handed to
    // the model.
    for (const auto& c : casos) {
        QDomDocument doc;
        EXPECT_EQ(LlegeixDocumentCampsExtra(c.xml, doc), c.llegible) << c.xml;
        if (c.llegible) {
            EXPECT_FALSE(m->CarregaDeDocXML(doc)) << c.xml;
        }
        EXPECT_EQ(Descriu(*m), abans) << c.xml;
    }
}

TEST_F(DocumentCampsExtra, AValueListOverTheLimitIsRefusedNotCut)
{
    auto m = ModelBuit();
    m->EstructuraBD = {{"ZONA", u'A', 2, 0, ""}};
    auto* e = new tZ72cExtraControlEdit(m->Pestanyes()[0]);
    e->Camp = "ZONA";
    QString valors;
    // Each turn adds 12 characters (2 + 1 + 8 + 1), so the list ends just past the limit, by 12 at
    // most.
    while (valors.size() <= kLongitudMaximaValors)
        valors += QStringLiteral("AA") + kSeparadorValorText + QStringLiteral("Una zona") + kSeparadorEntrada;
    e->Valors = valors;
    QDomDocument doc;
    QString error;
    EXPECT_FALSE(m->GravaADocXML(doc, &error));
    EXPECT_TRUE(error.contains("ZONA")) << error.toStdString();
    // A refused write must leave the caller's document empty, so half a layout cannot be stored by
    // mistake.
    EXPECT_FALSE(doc.hasChildNodes());
    // left() may cut inside an entry. section() up to -2 drops whatever follows the last
    // separator, and adding that separator back leaves whole entries only, at least 19 characters
    // under the limit.
    e->Valors = valors.left(kLongitudMaximaValors - 20).section(kSeparadorEntrada, 0, -2) + kSeparadorEntrada;
    EXPECT_TRUE(m->GravaADocXML(doc, &error));
    auto llegit = Llegeix(BytesDocumentCampsExtra(doc));
    // value(0) gives a null pointer for an empty list, where [0] would be out of range, and the
    // cast passes null on to the check below.
    auto* e2 = dynamic_cast<tZ72cExtraControlEdit*>(llegit->Pestanyes()[0]->Items().value(0));
    ASSERT_NE(e2, nullptr);
    EXPECT_EQ(e2->Valors, e->Valors);
}

TEST_F(DocumentCampsExtra, TypeLettersAndControlPointers)
{
    // A, F and M have types of their own, and an unknown letter such as X counts as numeric. The
    // way back loses detail: currency is stored as N, the letter for numbers.
    EXPECT_EQ(tZ72cExtraControls::TipusAtZ72TipusDada(u'A'), tCaracter);
    EXPECT_EQ(tZ72cExtraControls::TipusAtZ72TipusDada(u'F'), tData);
    EXPECT_EQ(tZ72cExtraControls::TipusAtZ72TipusDada(u'M'), tMemorandum);
    EXPECT_EQ(tZ72cExtraControls::TipusAtZ72TipusDada(u'X'), tNumeric);
    EXPECT_EQ(tZ72cExtraControls::tZ72TipusDadaATipus(tMoneda), u'N');
    EXPECT_EQ(tZ72cExtraControls::tZ72TipusDadaATipus(tData), u'F');

    // A control that goes leaves no pointer behind in the shared model.
    auto m = ModelBuit();
    auto* e = new tZ72cExtraControlEdit(m->Pestanyes()[0]);
    auto control = std::make_unique<QObject>();
    e->fPtrControl = control.get();
    // Destroying the control is what must clear the item's pointer; the item itself lives on in
    // the model.
    control.reset();
    EXPECT_TRUE(e->fPtrControl.isNull());
}

}  // namespace
