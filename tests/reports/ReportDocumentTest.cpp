// Report documents: the model, the text form and the report run over a local SQL table.
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "PythonProva.h"
#include "Llistats.Motor.Sortida.h"
#include "Llistats.Motor.Avaluador.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.TaulesTemporals.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

// A small picture in a format Qt writes.
QByteArray ImatgeProva(const char* parFormat) {
    // The picture is kept tiny because only its encoding matters here; parFormat must name a
    // format that Qt can write, since with another one nothing reaches the buffer and the result
    // is an empty array.
    QImage i(3, 2, QImage::Format_RGB32);
    i.fill(Qt::blue);
    QByteArray b;
    QBuffer buf(&b);
    // The buffer writes straight into b, so b holds the encoded picture as soon as save has
    // returned, and no copy out of the buffer is needed.
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, parFormat);
    return b;
}

// The header of an enhanced metafile (record type 1, " EMF" at byte 40) and nothing else.
QByteArray EmfProva() {
    // The array starts as 108 zero bytes, so only the fields that identify the header need
    // setting. Numbers in a metafile are little-endian, which is why a single byte is enough for
    // the type 1 at offset 0 and for the record size 108 at offset 4.
    QByteArray b(108, '\0');
    b[0] = 1;
    b[4] = 108;
    b[40] = ' ';
    b[41] = 'E';
    b[42] = 'M';
    b[43] = 'F';
    return b;
}

// Takes text with bare "\n" line ends; text that already has "\r\n" would come out with a doubled
// "\r". As it takes a C string, it stops at the first zero byte, so a text with a binary zero in
// it has to be built as a QByteArray by its length instead.
QByteArray Crlf(const char* text) { return QByteArray(text).replace("\n", "\r\n"); }

// The text is compared byte for byte with what the writer gives back, so it has to follow the
// writer's own form: its order of properties, two blanks of indent per level and eighteen
// decimals. The second band names no TipoBanda because a detail band is the default kind, and
// defaults are not written.
const char* kExemple = R"(object tLLDocument
  Copias = 1
  object tLLInforme
    Papel.Tipo = tLLTP_DINA4
    Papel.MargenIzquierdoCm = 1.000000000000000000
    SQL = 'SELECT C_NUMERO, C_NOMBRE FROM KDCLI ORDER BY C_NUMERO'
    object tLLFondo
    end
    object tLLBandas
      object tLLBanda
        HeightCm = 1.500000000000000000
        WidthCm = 19.000000000000000000
        TipoBanda = tLLTB_CabeceraPagina
        object tLLEtiqueta
          LeftCm = 0.500000000000000000
          TopCm = 0.200000000000000000
          HeightCm = 0.500000000000000000
          WidthCm = 2.000000000000000000
          Textos.Strings = (
            'Clientes')
        end
      end
      object tLLBanda
        HeightCm = 0.500000000000000000
        WidthCm = 19.000000000000000000
        object tLLFormula
          Formula = 'C_NOMBRE'
          Longitud = 40
          HeightCm = 0.500000000000000000
          WidthCm = 6.000000000000000000
        end
      end
    end
    object tLLGrupos
      object tLLGrupo
        NombreGrupo = 'Grupo 1'
        FormulaCambio = 'C_NUMERO'
      end
    end
  end
end
)";

// Fonts are always written; strips them so the example's lines can be compared.
QByteArray SenseFonts(QByteArray t) {
    // Splitting at "\n" leaves the "\r" at the end of each line, and joining with "\n" restores
    // the same line ends, so a CRLF text without font lines comes out unchanged.
    QList<QByteArray> out;
    // The line is trimmed only for the test, as font lines are indented by the depth of their
    // object; lines that stay keep their indent, so a wrong nesting still shows in the comparison.
    for (const QByteArray& l : t.split('\n'))
        if (!l.trimmed().startsWith("Fuente.")) out << l;
    return out.join('\n');
}
}  // namespace

// Goes from text to model and back to text. The value checks in between show that the reader
// understood the text, and the last comparison shows that the writer adds and loses nothing but
// the font lines.
TEST(ReportFile, TheExampleReadsBackWithItsValuesAndWritesTheSameText) {
    tLLDocument doc;
    tLLErrorLectura e;
    // The third argument is the text of a letterhead document, here none, and the fourth says
    // whether the document is cleared first. The error object is printed on failure, so that a
    // refused text shows its line and message.
    ASSERT_TRUE(LlegeixDocumentLlistat(doc, Crlf(kExemple), nullptr, true, nullptr, &e)) << e.Text().toStdString();
    EXPECT_EQ(doc.Copias, 1);
    ASSERT_EQ(doc.NumInformes(), 1);
    tLLInforme* inf = doc.Informe(0);
    EXPECT_EQ(inf->Papel.Tipo, tLLTP_DINA4);
    EXPECT_DOUBLE_EQ(inf->Papel.MargenIzquierdoCm, 1.0);
    EXPECT_EQ(inf->SQL, QStringLiteral("SELECT C_NUMERO, C_NOMBRE FROM KDCLI ORDER BY C_NUMERO"));
    ASSERT_EQ(inf->Bandas->Count(), 2);  // the constructor's detail band was replaced
    EXPECT_EQ(inf->Bandas->fGetBanda(0)->TipoBanda, tLLTB_CabeceraPagina);
    // The items come back as their concrete classes, so the cast checks that the reader made a
    // label from the class name in the text. It is asserted before use, as a null pointer would
    // end the whole test program.
    auto* et = dynamic_cast<tLLEtiqueta*>(inf->Bandas->fGetBanda(0)->Components(0));
    ASSERT_NE(et, nullptr);
    EXPECT_EQ(et->Textos, QStringList{QStringLiteral("Clientes")});
    auto* f = dynamic_cast<tLLFormula*>(inf->Bandas->fGetBanda(1)->Components(0));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Longitud, 40);
    EXPECT_DOUBLE_EQ(f->WidthCm, 6.0);
    EXPECT_EQ(inf->Grupos->fGetGrupo(0)->FormulaCambio, QStringLiteral("C_NUMERO"));
    // The three components are the background, the bands and the groups. A report has these from
    // its constructor, so a reader that added those of the text beside them would give a larger
    // count.
    EXPECT_EQ(inf->ComponentCount(), 3);
    const QByteArray escrit = GravaDocumentLlistat(doc);
    // Both sides lose their font lines, as the example has none while the writer puts them out for
    // each item that has a font.
    EXPECT_EQ(SenseFonts(escrit), SenseFonts(Crlf(kExemple)));
}

// Fills a document with the item classes and with values that are hard to write, then writes,
// reads and writes again. Two equal texts alone would not show a property that the writer drops
// both times, so selected values are also compared with the first model, and parts of the text
// with the form expected.
TEST(ReportFile, EveryClassAndValueKindRoundTrips) {
    tLLDocument doc;
    // Brings together three things the text form has to treat apart: quotes, which are doubled; a
    // letter outside ASCII, which becomes a # code; and a length over 64 characters, which is cut
    // in pieces.
    doc.CondicionFiltroUsuario = QStringLiteral("C_NOMBRE = 'O''Brien' AND ciudad = 'Cádiz' and a long tail that goes past sixty-four characters");
    doc.Copias = 3;
    auto* inf = doc.Crea<tLLInforme>();
    inf->Papel.Tipo = tLLTP_DefUsuario;
    // Twelve decimals, and below it 0.1, which has no exact binary form: both show whether the
    // writer gives enough digits for the same double to be read back.
    inf->Papel.AltoDefUsuarioCm = 12.345678901234;
    inf->Papel.AnchoDefUsuarioCm = 0.1;
    inf->Papel.OrientacionInforme = tLLTO_Apaisado;
    inf->Papel.MargenInferiorCm = -0.25;
    inf->ImprimirMembretes = false;
    inf->FormulaCondicionImpresionMembretes = QStringLiteral("Pagina = 1");
    // Line ends and a tab cannot stand inside a quoted piece of a line, and the last two
    // characters are outside ASCII. They are expected as #241#8364, their Unicode values: 241 for
    // the first and 8364 for the euro sign.
    inf->SQL = QStringLiteral("SELECT *\r\nFROM KDCLI\tWHERE X = 'ñ€'");
    auto* fonsLinia = inf->Fondo->Crea<tLLLinea>();
    fonsLinia->OrientacionLinea = tLLolDiagonal;
    fonsLinia->ColorLinea = 0x123456;
    fonsLinia->GrosorLineaMm1000 = 50;
    tLLBanda* b = inf->Bandas->fGetBanda(0);
    b->Name = QStringLiteral("Detalle1");
    b->NumeroEtiquetasLinea = 3;
    b->EtiquetasOrdenImpresionVertical = true;
    b->FormulaNumeroReimpresiones = QStringLiteral("2");
    auto* f = b->Crea<tLLFormula>();
    f->Formula = QStringLiteral("C_IMPORTE * 2");
    f->TipoCampo = tLLtcpMonedaPrograma;
    f->Decimales = 3;
    f->TipoSuma = tLLTipoSumaFormulaGRUPO;
    // The sum refers to its group by index, and group 0 is added to the report only further down;
    // the model accepts the number before the group exists.
    f->GrupoSuma = 0;
    f->MostrarValoresRepetidos = false;
    f->AnchuraAlExportar = -10;
    // The style is a set of bits that is written with names: 1 | 4 must come out as [fsBold,
    // fsUnderline], which is checked at the end.
    f->Fuente.Style = 1 | 4;
    f->Fuente.Name = QStringLiteral("DejaVu Sans");
    f->Fuente.Color = 0xFF;
    f->Rotacion = tLLr270;
    f->AnclajeR = true;
    f->AnclajeT = false;
    auto* e = b->Crea<tLLEtiqueta>();
    // The empty second text must keep its place between the other two, because the position in the
    // list selects the language. The third has quotes at its start and is long enough to be split.
    e->Textos = {QStringLiteral("Importe"), QString(), QStringLiteral("'quoted' and a text of more than sixty-four characters, to be cut in pieces")};
    e->Fuente.Charset = 238;
    auto* fig = b->Crea<tLLFigura>();
    fig->Relleno = tLLrrcRejilla;
    fig->Forma = tLLfrcCirculo;
    // The constant does not fit a signed 32-bit number, so the cast gives a negative colour,
    // -16777201. The writer is expected to turn it into the name clBtnFace and the reader to turn
    // the name back into the same number.
    fig->ColorFondo = qint32(0xFF00000F);
    auto* img = b->Crea<tLLImagen>();
    // This is the fourth item created in the band, after the formula, the label and the figure, so
    // it is Components(3) when the document is read back. Adding an item before it would shift the
    // indexes used below.
    img->ImagenBinario = ImatgeProva("PNG");
    auto* meta = b->Crea<tLLImagen>();
    meta->EsMetaFile = true;
    meta->MetaFile = EmfProva();
    auto* cb = b->Crea<tLLCodigoBarras>();
    cb->TipoCodigoBarras = tLLtcbQR;
    cb->MostrarTextoCodigo = false;
    auto* gr = b->Crea<tLLGrafico>();
    gr->SQL = QStringLiteral("SELECT A, B FROM T");
    gr->TipoGrafico = tLLtg_Tarta;
    gr->Textos = {QStringLiteral("Ventas")};
    tLLGrupo* g = inf->AfegeixGrup();
    g->FormulaCambio = QStringLiteral("C_NUMERO");
    g->FormulaIndicaValor = false;
    auto* fus = doc.Crea<tLLFusionRTF>();
    fus->SQL = QStringLiteral("SELECT 1");
    auto* rtf = fus->Crea<tLLRTF>();
    rtf->Titulo = QStringLiteral("Carta");
    rtf->RangoPaginasMembrete = tLLRTFRPM_2_N;
    rtf->IdiomaMembrete = 2;
    rtf->Texto = QByteArray("{\\rtf1 Hola}");
    auto* pdf = doc.Crea<tLLPDF>();
    pdf->Titulo = QStringLiteral("Anexo");
    // Forty-four bytes that start with zeros: more than the 31 that fit on the property's own
    // line, and a content that would be lost if it were handled as a text ending at the first
    // zero.
    pdf->Contenido = QByteArray(40, '\0') + "%PDF";

    const QByteArray t1 = GravaDocumentLlistat(doc);
    // The cast is needed where char is signed: a byte such as 0xF1 would be negative there and
    // would pass the comparison with 128.
    for (char c : t1) ASSERT_TRUE(uchar(c) < 128) << "the text form is plain ASCII";
    tLLDocument doc2;
    tLLErrorLectura err;
    ASSERT_TRUE(LlegeixDocumentLlistat(doc2, t1, nullptr, true, nullptr, &err)) << err.Text().toStdString();
    const QByteArray t2 = GravaDocumentLlistat(doc2);
    // Equal texts after a full turn mean that what the reader filled in writes the same way again,
    // the properties that are not checked one by one included.
    EXPECT_EQ(t1, t2);
    EXPECT_EQ(doc2.CondicionFiltroUsuario, doc.CondicionFiltroUsuario);
    tLLInforme* i2 = doc2.Informe(0);
    EXPECT_EQ(i2->SQL, inf->SQL);
    EXPECT_DOUBLE_EQ(i2->Papel.AltoDefUsuarioCm, 12.345678901234);
    EXPECT_FALSE(i2->ImprimirMembretes);
    auto* img2 = dynamic_cast<tLLImagen*>(i2->Bandas->fGetBanda(0)->Components(3));
    ASSERT_NE(img2, nullptr);
    EXPECT_EQ(img2->ImagenBinario, img->ImagenBinario);
    auto* e2 = dynamic_cast<tLLEtiqueta*>(i2->Bandas->fGetBanda(0)->Components(1));
    EXPECT_EQ(e2->Textos, e->Textos);
    EXPECT_EQ(i2->Bandas->fGetBanda(0)->Name, QStringLiteral("Detalle1"));
    // The components of a document keep the order in which they were created: the report is 0, the
    // merge part 1 and the PDF 2. The rich text is the first child of the merge part.
    auto* rtf2 = dynamic_cast<tLLRTF*>(doc2.Components(1)->Components(0));
    ASSERT_NE(rtf2, nullptr);
    EXPECT_EQ(rtf2->Texto, rtf->Texto);
    EXPECT_EQ(dynamic_cast<tLLPDF*>(doc2.Components(2))->Contenido, pdf->Contenido);
    // Texts longer than 64 characters go in pieces; binaries longer than 31 bytes on lines of their own.
    EXPECT_TRUE(t1.contains("' +\r\n"));
    // The picture is longer than 31 bytes, so the line ends right after the opening brace and the
    // hexadecimal digits follow on lines of their own.
    EXPECT_TRUE(t1.contains("ImagenBinario = {\r\n"));
    EXPECT_TRUE(t1.contains("#241#8364"));
    EXPECT_TRUE(t1.contains("OrientacionLinea = tLLolDiagonal"));
    EXPECT_TRUE(t1.contains("Fuente.Style = [fsBold, fsUnderline]"));
    EXPECT_TRUE(t1.contains("ColorFondo = clBtnFace"));
    EXPECT_FALSE(t1.contains("MetaFile = {0100") && t1.contains("ImagenBinario = {}"));
}

// Pictures are read only in the formats the program writes; anything else refuses the document, naming the item.
TEST(ReportFile, PicturesOfOtherFormatsAreRefusedWhenTheDocumentIsRead) {
    // One picture to store and the expected answer of the reader. A case sets the bitmap or the
    // metafile, or neither.
    struct Cas {
        const char* nom;
        QByteArray bitmap, metafile;
        bool ok;
    };
    // An item without a picture is read. The filler of 0x01 bytes begins like a metafile, with a
    // 1, but lacks the mark at byte 40. The short metafile has that mark, as its 60 bytes go past
    // byte 43, and is refused although only its header is cut, so the mark alone is not enough.
    const Cas casos[] = {
        {"png", ImatgeProva("PNG"), {}, true},
        {"jpeg", ImatgeProva("JPEG"), {}, true},
        {"emf", {}, EmfProva(), true},
        {"nothing", {}, {}, true},
        {"bmp", ImatgeProva("BMP"), {}, false},
        {"random bytes", QByteArray(530, '\x5a'), {}, false},
        {"non-emf metafile", {}, QByteArray(530, '\x01'), false},
        {"short emf", {}, EmfProva().left(60), false},
    };
    for (const Cas& c : casos) {
        tLLDocument doc;
        tLLInforme* inf = doc.Crea<tLLInforme>();
        auto* img = inf->Bandas->fGetBanda(0)->Crea<tLLImagen>();
        img->Name = QStringLiteral("Logotipo");
        img->ImagenBinario = c.bitmap;
        // The flag tells which of the two contents the item uses, so it is set just for the
        // metafile cases.
        img->EsMetaFile = !c.metafile.isEmpty();
        img->MetaFile = c.metafile;
        // The writer puts out whatever bytes the item holds, also those of the refused cases; the
        // formats are checked on reading, which is why the test has to go through the text.
        const QByteArray text = GravaDocumentLlistat(doc);
        tLLDocument llegit;
        tLLErrorLectura err;
        EXPECT_EQ(LlegeixDocumentLlistat(llegit, text, nullptr, true, nullptr, &err), c.ok) << c.nom;
        if (!c.ok) {
            // The item was given a name above so that the message can be checked for it; with
            // several pictures in a report, the name is what leads the user to the one at fault.
            EXPECT_TRUE(err.Text().contains(QStringLiteral("Logotipo"))) << c.nom << ": " << err.Text().toStdString();
        }
    }
}

// Builds a document where everything but the band list's extra letterhead is at its default, and
// looks at what the text leaves out.
TEST(ReportFile, DefaultsAndLetterheadsAreNotWritten) {
    tLLDocument doc;
    // A name normally stands between the keyword and the class, as in "object Detalle: tLLBanda".
    // The document's own name is left out, so its first line ends right after the class.
    doc.Name = QStringLiteral("Doc");
    auto* inf = doc.Crea<tLLInforme>();
    inf->AfegeixBanda(tLLTB_MembretePagina);
    const QByteArray t = GravaDocumentLlistat(doc);
    EXPECT_TRUE(t.startsWith("object tLLDocument\r\n"));
    // The report holds a detail band, whose kind is the default, and a letterhead band, which is
    // left out whole. Neither of them puts a TipoBanda line in the text.
    EXPECT_FALSE(t.contains("TipoBanda"));
    EXPECT_FALSE(t.contains("ImprimirMembretes"));
    // A band list holding only letterheads comes back as the single 2 cm detail band.
    tLLDocument d2;
    auto* i2 = d2.Crea<tLLInforme>();
    // Takes away the detail band that the constructor made, so that the letterhead band added next
    // is the only one in the list.
    i2->Bandas->AlliberaComponent(i2->Bandas->fGetBanda(0));
    i2->AfegeixBanda(tLLTB_MembretePagina);
    tLLDocument d3;
    // On writing, the only band is dropped and an empty band list remains; on reading, the report
    // must still end with a band that can be used.
    ASSERT_TRUE(LlegeixDocumentLlistat(d3, GravaDocumentLlistat(d2), nullptr, true, nullptr));
    ASSERT_EQ(d3.Informe(0)->Bandas->Count(), 1);
    EXPECT_EQ(d3.Informe(0)->Bandas->fGetBanda(0)->TipoBanda, tLLTB_Detalle);
    EXPECT_DOUBLE_EQ(d3.Informe(0)->Bandas->fGetBanda(0)->HeightCm, 2.0);
}

// Follows one document through two loads, the second of which appends and brings a letterhead, and
// then tries the letterhead texts and report texts that have nothing to add.
TEST(ReportFile, LoadingAppendsOrClearsAndAppliesLetterheads) {
    tLLDocument membrete;
    auto* im = membrete.Crea<tLLInforme>();
    im->Bandas->fGetBanda(0)->Crea<tLLEtiqueta>()->Textos = {QStringLiteral("Casa Pepe")};
    // A second report without a label of its own: what counts for the number of letterhead bands
    // is the number of reports in the letterhead document, not what they contain.
    membrete.Crea<tLLInforme>();
    const QByteArray tm = GravaDocumentLlistat(membrete);

    tLLDocument doc;
    ASSERT_TRUE(LlegeixDocumentLlistat(doc, Crlf(kExemple), nullptr, true, nullptr));
    // The false keeps the report of the first load. The letterhead is handed over only now, so its
    // bands on report 0 show that it reaches reports read earlier: two bands of the example plus
    // two of the letterhead make four.
    ASSERT_TRUE(LlegeixDocumentLlistat(doc, Crlf(kExemple), &tm, false, nullptr));
    ASSERT_EQ(doc.NumInformes(), 2);  // kept and appended
    // Two letterhead reports give every report two letterhead bands, first in band order.
    // Letterheads go into every report of the document, the earlier ones included.
    EXPECT_EQ(doc.Informe(0)->Bandas->Count(), 4);
    EXPECT_EQ(doc.Informe(1)->Bandas->Count(), 4);
    EXPECT_EQ(doc.Informe(1)->Bandas->fGetBanda(0)->TipoBanda, tLLTB_MembretePagina);
    // The bands follow the order of the letterhead's reports, so the band with the label, which
    // comes from the first one, is also the first in the list.
    EXPECT_EQ(dynamic_cast<tLLEtiqueta*>(doc.Informe(1)->Bandas->fGetBanda(0)->Components(0))->Textos.first(), QStringLiteral("Casa Pepe"));
    // A letterhead document without reports adds nothing.
    tLLDocument buit;
    buit.Crea<tLLPDF>();
    const QByteArray tb = GravaDocumentLlistat(buit);
    tLLDocument d2;
    ASSERT_TRUE(LlegeixDocumentLlistat(d2, Crlf(kExemple), &tb, true, nullptr));
    EXPECT_EQ(d2.Informe(0)->Bandas->Count(), 2);
    // An empty text is true and applies nothing.
    EXPECT_TRUE(LlegeixDocumentLlistat(d2, QByteArray(), &tm, false, nullptr));
    EXPECT_EQ(d2.Informe(0)->Bandas->Count(), 2);
}

TEST(ReportFile, BrokenTextIsRefusedWithTheLine) {
    QByteArray profund;
    // Two hundred objects opened one inside the other and none closed. The text must be refused
    // with a message at any of these levels, so the case asks for no particular line.
    for (int i = 0; i < 200; ++i) profund += "object tLLDocument\r\n";
    struct Cas {
        const char* nom;
        QByteArray text;
        int linia;  // 0: any
    } casos[] = {
        {"unterminated object", Crlf("object tLLDocument\n  Copias = 1\n"), 3},
        {"unknown class", Crlf("object tLLDocument\n  object TForm\n  end\nend\n"), 2},
        {"bad #nnn", Crlf("object tLLDocument\n  CondicionFiltroUsuario = 'a'#\nend\n"), 2},
        {"code beyond unicode", Crlf("object tLLDocument\n  CondicionFiltroUsuario = #99999999\nend\n"), 2},
        {"deep nesting", profund, 0},
        {"unknown property", Crlf("object tLLDocument\n  Copies = 1\nend\n"), 2},
        {"wrong kind", Crlf("object tLLDocument\n  Copias = 'x'\nend\n"), 2},
        {"unknown enumeration", Crlf("object tLLDocument\n object tLLInforme\n  Papel.Tipo = tLLTP_A3\n end\nend\n"), 3},
        {"unterminated text", Crlf("object tLLDocument\n  CondicionFiltroUsuario = 'abc\nend\n"), 2},
        {"odd binary", Crlf("object tLLDocument\n object tLLPDF\n  Contenido = {ABC}\n end\nend\n"), 3},
        {"bad hex", Crlf("object tLLDocument\n object tLLPDF\n  Contenido = {ZZ}\n end\nend\n"), 3},
        {"item in a document", Crlf("object tLLDocument\n  object tLLFormula\n  end\nend\n"), 2},
        {"trailing text", Crlf("object tLLDocument\nend\nend\n"), 3},
        {"integer too big", Crlf("object tLLDocument\n  Copias = 99999999999\nend\n"), 2},
        {"unclosed set", Crlf("object tLLDocument\n object tLLInforme\n  object tLLBandas\n   object tLLBanda\n    object tLLFormula\n     Fuente.Style = [fsBold\n"), 0},
        {"inherited", Crlf("inherited tLLDocument\nend\n"), 1},
        {"not a document", Crlf("object tLLBanda\nend\n"), 1},
        {"binary zero", QByteArray("object tLLDocument\r\n  Copias = \0\r\nend\r\n", 35), 2},
    };
    for (const Cas& c : casos) {
        // A new document for each case, as a refused text may already have filled part of the one
        // it was read into.
        tLLDocument doc;
        tLLErrorLectura e;
        EXPECT_FALSE(LlegeixDocumentLlistat(doc, c.text, nullptr, true, nullptr, &e)) << c.nom;
        EXPECT_FALSE(e.Missatge.isEmpty()) << c.nom;
        // The line is compared only for the cases that name one; the 0 of the others means that
        // the error may be reported at more than one place.
        if (c.linia > 0) EXPECT_EQ(e.Linia, c.linia) << c.nom << ": " << e.Text().toStdString();
    }
}

// Sizes a page cannot hold are refused when the definition is read, naming the item and the
// property; the limits themselves and ordinary values are read.
TEST(ReportFile, SizesOutsideWhatAPageHoldsAreRefusedNamingTheItem) {
    // Builds a small definition with a band named Detalle and a formula named Total and puts extra
    // property lines into them: %1 goes to the band, %2 to the item and %3 to the report. Each
    // piece must end with its own line break, since the next line of the frame follows directly.
    const auto definicio = [](const QString& banda, const QString& item, const QString& informe = QString()) {
        return Crlf(QStringLiteral("object tLLDocument\n object tLLInforme\n%3  object tLLBandas\n"
                                   "   object Detalle: tLLBanda\n%1    object Total: tLLFormula\n%2    end\n"
                                   "   end\n  end\n end\nend\n")
                        .arg(banda, item, informe)
                        .toUtf8()
                        .constData());
    };
    // The limits are inclusive: 500 and -500 cm and a font height of -2000 are read, while -501 is
    // refused. A band must have some height, so 0 is refused. An item may start left of the page,
    // at -1, but may not have a negative height. The report has no name, so its messages start
    // with the class alone.
    const struct {
        const char* nom;
        QString banda, item, informe;
        const char* error;  // empty: read
    } casos[] = {
        {"ordinary", "    HeightCm = 0.5\n", "     HeightCm = 0.4\n     LeftCm = -1\n", "", ""},
        {"at the limits", "    HeightCm = 500\n", "     TopCm = -500\n     WidthCm = 500\n     Fuente.Height = -2000\n",
         "  Papel.AltoDefUsuarioCm = 500\n", ""},
        {"band of 1e308", "    HeightCm = 1E308\n", "", "", "tLLBanda Detalle: el valor 1e+308 de HeightCm"},
        {"band of no height", "    HeightCm = 0\n", "", "", "tLLBanda Detalle: el valor 0 de HeightCm"},
        {"negative band", "    HeightCm = -0.5\n", "", "", "tLLBanda Detalle: el valor -0.5 de HeightCm"},
        {"item 2^31 cm wide", "", "     WidthCm = 2147483648\n", "", "tLLFormula Total: el valor 2147483648 de WidthCm"},
        {"item far left", "", "     LeftCm = -2147483648\n", "", "tLLFormula Total: el valor -2147483648 de LeftCm"},
        {"negative item", "", "     HeightCm = -1\n", "", "tLLFormula Total: el valor -1 de HeightCm"},
        {"huge font", "", "     Fuente.Height = 2147483647\n", "", "tLLFormula Total: el valor 2147483647 de Fuente.Height"},
        {"paper of 1e308", "", "", "  Papel.AnchoDefUsuarioCm = 1E308\n", "tLLInforme: el valor 1e+308 de Papel.AnchoDefUsuarioCm"},
        {"margin past a page", "", "", "  Papel.MargenSuperiorCm = -501\n", "tLLInforme: el valor -501 de Papel.MargenSuperiorCm"},
    };
    for (const auto& c : casos) {
        tLLDocument doc;
        tLLErrorLectura e;
        const bool llegit = LlegeixDocumentLlistat(doc, definicio(c.banda, c.item, c.informe), nullptr, true, nullptr, &e);
        // An empty error text marks the cases that must be read; there is no message to compare
        // for them.
        if (*c.error == 0) {
            EXPECT_TRUE(llegit) << c.nom << ": " << e.Text().toStdString();
            continue;
        }
        EXPECT_FALSE(llegit) << c.nom;
        // The expected text is only a part of the message, with the class, the item's name, the
        // value and the property. The value is shown as the reader understood it, so 1E308 in the
        // definition appears as 1e+308.
        EXPECT_TRUE(e.Missatge.contains(QString::fromUtf8(c.error))) << c.nom << ": " << e.Missatge.toStdString();
        EXPECT_GT(e.Linia, 0) << c.nom;
    }
    // A count beyond its range too.
    tLLDocument doc;
    tLLErrorLectura e;
    // Numbers of copies are checked in the same way as sizes, and the message has to name the
    // property.
    EXPECT_FALSE(LlegeixDocumentLlistat(doc, Crlf("object tLLDocument\n  Copias = -5\nend\n"), nullptr, true, nullptr, &e));
    EXPECT_TRUE(e.Missatge.contains(QStringLiteral("Copias"))) << e.Missatge.toStdString();
}

// Checks the model without a run: the paper sizes by kind and orientation, the printer's margins,
// the naming of groups and the order of the bands.
TEST(ReportModel, PaperGroupsAndBands) {
    tLLPapel p;
    // Paper that nobody has set up is upright A4; a null device is enough for it, as the size
    // follows from the kind of paper.
    EXPECT_DOUBLE_EQ(p.AltoCm(nullptr), 29.7);
    EXPECT_DOUBLE_EQ(p.AnchoCm(nullptr), 21.0);
    p.Tipo = tLLTP_DINA5;
    // The width of A5 is half the height of A4, 29.7 / 2 = 14.85, and not the rounded 14.8 of the
    // paper's usual description.
    EXPECT_DOUBLE_EQ(p.AnchoCmVertical(nullptr), 14.85);
    p.Tipo = tLLTP_DINA4;
    p.OrientacionInforme = tLLTO_Apaisado;
    tLLPapel::Dispositiu d;
    // The device says upright and the report says landscape. The report wins: height and width
    // come back exchanged, 21 and 29.7.
    d.Apaisat = false;
    EXPECT_DOUBLE_EQ(p.AltoCm(&d), 21.0);
    EXPECT_DOUBLE_EQ(p.AnchoCm(&d), 29.7);
    // A device that claims a printable area larger than its sheet: 100 - 500 would give a margin
    // of -400 twips, and the right and lower margins must come out as 0 instead.
    d.AmpleFisicTwips = 100;
    d.AltFisicTwips = 100;
    d.AmpleImprimibleTwips = 500;
    d.AltImprimibleTwips = 500;
    const tLLMargenesCm m = tLLPapel::MargesFisicsImpressoraCm(&d);
    EXPECT_EQ(m.DerechoCm, 0);
    EXPECT_EQ(m.InferiorCm, 0);

    tLLInforme inf;
    // A group footer needs a group, so adding one to a report without groups creates "Grupo 1".
    // The header added next joins that same group, and the explicit new group then gets the next
    // number.
    tLLBanda* peu = inf.AfegeixBanda(tLLTB_PieGrupo);
    EXPECT_EQ(peu->NombreGrupo, QStringLiteral("Grupo 1"));
    tLLBanda* cap = inf.AfegeixBanda(tLLTB_CabeceraGrupo);
    EXPECT_EQ(cap->NombreGrupo, QStringLiteral("Grupo 1"));
    EXPECT_EQ(inf.AfegeixGrup()->NombreGrupo, QStringLiteral("Grupo 2"));
    // Bands stay sorted by kind.
    ASSERT_EQ(inf.Bandas->Count(), 3);
    // The header was added after the footer and after the constructor's detail band, yet it comes
    // first. Code that adds bands must therefore not rely on an index it took before.
    EXPECT_EQ(inf.Bandas->fGetBanda(0), cap);
    EXPECT_EQ(inf.Bandas->fGetBanda(2), peu);
    QString nom = QStringLiteral("grupo 1");
    // The new name differs from the old one only in its capital letter. It must not count as taken
    // by the group itself, so the variable passed in keeps its value, and the group's bands have
    // to follow the new name or they would lose their group.
    inf.CanviaNomGrup(inf.Grupos->fGetGrupo(0), nom);
    EXPECT_EQ(nom, QStringLiteral("grupo 1"));
    EXPECT_EQ(peu->NombreGrupo, QStringLiteral("grupo 1"));
    // 2.54 cm is one inch, and an inch has 1440 twips.
    EXPECT_EQ(ConverteixCmATwips(2.54), 1440);
}

// ---- The run ----

namespace {
// A local SQL table of sales: customer, name, amount; 7 rows in three customers.
struct Vendes {
    // The connection belongs to the fixture, so the table lives as long as the Vendes object and
    // each test starts with its own seven rows.
    LocalConnection lc;
    Vendes() {
        dal::Query(lc.Connection(), QStringLiteral("CREATE TABLE VENDES (CLI INTEGER, NOM VARCHAR(40), IMPORT NUMERIC(15,4), N INTEGER)")).Exec();
        // The names carry a quote, a comma and letters outside ASCII, for the quoting and encoding
        // checks; the amounts include a negative one and a zero. The customers add up to 12.5,
        // 102.25 and 7, which gives 121.75 in all, the totals that the expected texts below are
        // made of.
        const char* files[] = {"1,'\"A\" & B',10.5,1", "1,'\"A\" & B',2,2", "2,'Bar, Pepe',3.25,3", "2,'Bar, Pepe',-1,4",
                               "2,'Bar, Pepe',100,5", "3,'Ñandú',7,6", "3,'Ñandú',0,7"};
        for (const char* f : files)
            dal::Query(lc.Connection(), QStringLiteral("INSERT INTO VENDES VALUES (%1)").arg(QString::fromUtf8(f))).Exec();
    }
};

// Creates the item in the band and returns it so that the caller can set sums and sizes on it. The
// default width is for the exports to text; the width on the page stays that of the item.
tLLFormula* Formula(tLLBanda* b, const QString& f, tLLTipoCampoFormula t, double left, int ample = 10) {
    auto* x = b->Crea<tLLFormula>();
    x->Formula = f;
    x->TipoCampo = t;
    x->LeftCm = left;
    x->AnchuraAlExportar = ample;
    return x;
}

// Detail of every sale, a footer per customer with the customer's total, a report footer with the total.
void InformeAgrupat(tLLInforme& inf) {
    // A group closes when its formula changes from one record to the next, so the records of a
    // customer must follow each other. The order by N gives this, as the rows were inserted
    // customer by customer.
    inf.SQL = QStringLiteral("SELECT CLI, NOM, IMPORT FROM VENDES ORDER BY N");
    inf.Papel.Tipo = tLLTP_DINA4;
    tLLBanda* det = inf.Bandas->fGetBanda(0);
    det->HeightCm = 0.5;
    Formula(det, QStringLiteral("NOM"), tLLtcpCaracter, 0);
    tLLFormula* s = Formula(det, QStringLiteral("IMPORT"), tLLtcpNumerico, 6);
    // A group sum in the detail band prints the total so far, not the amount of the record.
    s->TipoSuma = tLLTipoSumaFormulaGRUPO;
    s->GrupoSuma = 0;
    // Adding the footer also creates the group, which is why group 0 can be given its change
    // formula two lines below without having been added.
    tLLBanda* peu = inf.AfegeixBanda(tLLTB_PieGrupo);
    peu->HeightCm = 0.5;
    inf.Grupos->fGetGrupo(0)->FormulaCambio = QStringLiteral("CLI");
    tLLFormula* t = Formula(peu, QStringLiteral("IMPORT"), tLLtcpMonedaPrograma, 6);
    t->TipoSuma = tLLTipoSumaFormulaGRUPO;
    t->GrupoSuma = 0;
    tLLBanda* fi = inf.AfegeixBanda(tLLTB_FinalInforme);
    fi->HeightCm = 0.5;
    tLLFormula* g = Formula(fi, QStringLiteral("IMPORT"), tLLtcpMonedaPrograma, 6);
    g->TipoSuma = tLLTipoSumaFormulaGENERAL;
    // Added last, but bands are sorted by kind, so the finished order is 0 page header, 1 detail,
    // 2 group footer, 3 report footer. Tests that fetch bands by index after this call depend on
    // that order.
    tLLBanda* cap = inf.AfegeixBanda(tLLTB_CabeceraPagina);
    cap->HeightCm = 1;
    cap->Crea<tLLEtiqueta>()->Textos = {QStringLiteral("Ventas \"2026\"")};
}

// Runs a whole report into memory: start, one call per page until no page is left, end. The order
// matters, and the same report object can go through it again, which several tests do.
QByteArray Executa(tLLInforme& inf, dal::Connection& c, tLLTipusDestiImpressio desti, int* pagines = nullptr,
                   const tZ72Opcions& opcions = tZ72Opcions()) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    // This is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(inf.InicialitzaImprimirInforme(&c, opcions, desti, nullptr, nullptr, nullptr, &buf));
    // The call returns true while more pages follow, so the last page is printed by the call that
    // returns false and is not counted in n. The limit of 10000 keeps a report that does not end
    // from hanging the tests.
    int n = 0;
    while (n < 10000 && inf.ImprimirPlanaInforme(n + 1, nullptr, nullptr)) ++n;
    // Adds the last page, the one whose call returned false: three pages give two true answers, so
    // n is 2 and the result 3. A run that never began a page has page number 0 and adds nothing.
    // The number is read before the run is closed.
    if (pagines) *pagines = n + (inf.fNumPlanaActual > 0 ? 1 : 0);
    inf.FinalitzaImprimirInforme();
    return buf.data();
}

}  // namespace

// The CSV is read by Python's own csv module, so the quoting is judged by another reader and not
// by a copy of the same rules. Detail amounts have as many decimals as they need, as in 12.5,
// while the footers use the program's money format, as in 12.50.
TEST(ReportRun, GroupSumsGoToCsvWithQuotesDoubled) {
    Vendes v;
    tLLInforme inf;
    InformeAgrupat(inf);
    const QByteArray csv = Executa(inf, v.lc.Connection(), tLLTDIExportCSV);
    // The export is encoded in code page 850. The empty newline setting leaves line ends to the
    // csv module, which needs to see them unchanged.
    const QString llegit = Python(QStringLiteral("import csv,sys,io\nfor r in csv.reader(io.StringIO(sys.stdin.buffer.read().decode('cp850'), newline='')): print('|'.join(r))"), csv);
    // Detail rows show the running group total; footers the total of the closed group.
    EXPECT_EQ(llegit, QStringLiteral("\"A\" & B|10.5\n\"A\" & B|12.5\n12.50\nBar, Pepe|3.25\nBar, Pepe|2.25\nBar, Pepe|102.25\n102.25\n"
                                     "Ñandú|7\nÑandú|7\n7.00\n121.75\n")) << llegit.toStdString();
    EXPECT_TRUE(inf.ErrorsFormules.isEmpty());
}

TEST(ReportRun, AGroupFooterReprintedByItsFormulaPrintsWholeBeforeTheNextGroup) {
    Vendes v;
    tLLInforme inf;
    InformeAgrupat(inf);
    // A second footer band printed three times per customer, right after the totals.
    tLLBanda* llista = inf.AfegeixBanda(tLLTB_PieGrupo);
    llista->HeightCm = 0.5;
    // Ties the second footer to the same group as the first; both then print when a customer ends,
    // in the order in which they were added.
    llista->NombreGrupo = inf.Grupos->fGetGrupo(0)->NombreGrupo;
    // The formula gives the number of extra copies: 2 means three prints in all.
    llista->FormulaNumeroReimpresiones = QStringLiteral("2");
    Formula(llista, QStringLiteral("'-' + NOM"), tLLtcpCaracter, 0);
    const QByteArray csv = Executa(inf, v.lc.Connection(), tLLTDIExportCSV);
    // Latin-1 turns each byte into one character, which is enough here because the texts compared
    // are plain ASCII. Without the "\r" the expected lines can be written with "\n".
    const QString text = QString::fromLatin1(csv).remove(u'\r');
    EXPECT_TRUE(text.startsWith(QStringLiteral("\"\"\"A\"\" & B\",10.5\n\"\"\"A\"\" & B\",12.5\n12.50\n"
                                               "\"-\"\"A\"\" & B\"\n\"-\"\"A\"\" & B\"\n\"-\"\"A\"\" & B\"\n"
                                               "\"Bar, Pepe\",3.25\n")))
        << text.toStdString();
    // Three footers and three detail rows for the customer in the middle. A reprint broken off by
    // the next record would change one of the counts; the second search includes the quote before
    // the name, so the footers, where a dash stands there, are not counted.
    EXPECT_EQ(text.count(QStringLiteral("-Bar, Pepe")), 3) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("\"Bar, Pepe\",")), 3) << text.toStdString();
    EXPECT_TRUE(inf.ErrorsFormules.isEmpty());
}

TEST(ReportRun, JsonPagesAreValidAndKeepTheirText) {
    Vendes v;
    tLLInforme inf;
    InformeAgrupat(inf);
    int pagines = 0;
    const QByteArray json = Executa(inf, v.lc.Connection(), tLLTDIExporSerialitzat, &pagines);
    // One page object per page, the framing as written; every page valid JSON.
    const QList<QByteArray> trossos = json.split('\n');
    // Sizes are written as text with a decimal comma, and the page object comes before the objects
    // of its items.
    ASSERT_TRUE(json.startsWith("{\"llistat\":[\r\n{\"tipus\":\"pagina\",\"width\":\"21\",\"height\":\"29,7\"}"));
    // Checks the output twice, once with Python's json.tool, whose return code 0 is the first line
    // printed, and once by loading it. Entry 0 of the list is the page, so 1 is the label of the
    // header and 2 the name in the first detail row, both with quotes that had to be escaped.
    const QString out = Python(QStringLiteral("import sys,json,subprocess\n"
                                              "d=sys.stdin.buffer.read().decode('utf-8')\n"
                                              "p=subprocess.run(['python3','-m','json.tool'],input=d.encode(),capture_output=True)\n"
                                              "print(p.returncode)\n"
                                              "o=json.loads(d)\n"
                                              "print(o['llistat'][1]['text'])\n"
                                              "print(o['llistat'][2]['text'])"),
                               json);
    EXPECT_EQ(out, QStringLiteral("0\nVentas \"2026\"\n\"A\" & B\n")) << json.toStdString();
}

// The same failing formula is evaluated for seven records. It must leave its column empty without
// stopping the item beside it, and enter one message in the log, not seven.
TEST(ReportRun, FailedFormulaPrintsNothingAndIsLoggedOnce) {
    Vendes v;
    tLLInforme inf;
    inf.SQL = QStringLiteral("SELECT CLI, NOM, IMPORT FROM VENDES ORDER BY N");
    tLLBanda* det = inf.Bandas->fGetBanda(0);
    det->HeightCm = 0.5;
    Formula(det, QStringLiteral("1/0 + IMPORT"), tLLtcpNumerico, 0);
    Formula(det, QStringLiteral("CLI"), tLLtcpNumerico, 3);
    const QByteArray csv = Executa(inf, v.lc.Connection(), tLLTDIExportCSV);
    // The first field of each line is empty but its comma stays, so the columns after a failed
    // formula do not move: ",1" and not "1".
    EXPECT_TRUE(csv.startsWith(",1\r\n,1\r\n,2\r\n")) << csv.toStdString();
    EXPECT_EQ(inf.ErrorsFormules.size(), 1) << inf.ErrorsFormules.join(u'\n').toStdString();
    // The report is run again on the same object, this time to pages. Seven formula objects for
    // two items and seven records mean that the failed item draws nothing at all, not even an
    // empty text.
    const QByteArray json = Executa(inf, v.lc.Connection(), tLLTDIExporSerialitzat);
    EXPECT_EQ(json.count("\"tipus\":\"formula\""), 7);  // only the working formula, once per record
}

TEST(ReportRun, OverTallBodyBandPrintsOnceClippedAndTheRunEnds) {
    Vendes v;
    tLLInforme inf;
    inf.SQL = QStringLiteral("SELECT CLI FROM VENDES WHERE N <= 2 ORDER BY N");
    inf.Papel.Tipo = tLLTP_DINA5;
    tLLBanda* det = inf.Bandas->fGetBanda(0);
    // Forty centimetres is more than either side of an A5 sheet, so the band would not fit on a
    // new page either. A run that moved it on until it fits would go round without end.
    det->HeightCm = 40;
    Formula(det, QStringLiteral("CLI"), tLLtcpNumerico, 0);
    int pagines = 0;
    const QByteArray json = Executa(inf, v.lc.Connection(), tLLTDIExporSerialitzat, &pagines);
    // Two records pass the filter and each must be printed once; the limit on the pages leaves
    // room for at most two pages a record.
    EXPECT_EQ(json.count("\"tipus\":\"formula\""), 2);
    EXPECT_LE(pagines, 4);
}

TEST(ReportRun, ARestartNeverUsesStaleCompiledNumbers) {
    Vendes v;
    tLLInforme inf;
    inf.SQL = QStringLiteral("SELECT CLI, IMPORT FROM VENDES ORDER BY N");
    tLLBanda* det = inf.Bandas->fGetBanda(0);
    det->HeightCm = 0.5;
    Formula(det, QStringLiteral("CLI"), tLLtcpNumerico, 0);
    // The background has its own formula, so items outside the bands are also compiled again in
    // the second run.
    auto* fons = inf.Fondo->Crea<tLLFormula>();
    fons->Formula = QStringLiteral("'fons ' + Str(Pagina, 1)");
    // Both runs use one report object. A number that a formula got when it was compiled for the
    // first run could stand for a different expression in the second, so the two outputs must be
    // equal to the last byte.
    const QByteArray a = Executa(inf, v.lc.Connection(), tLLTDIExporSerialitzat);
    const QByteArray b = Executa(inf, v.lc.Connection(), tLLTDIExporSerialitzat);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.contains("fons 1")) << a.toStdString();
}

// A run stopped after its first pages (the preview going back a page without its page cache starts
// the report over on the same object) leaves nothing of its groups to the next run: the next run
// paints every page as a fresh report does.
TEST(ReportRun, ARunStartedAgainAfterStoppingMidwayPaintsAsAFreshOne) {
    Vendes v;
    // Makes the same report each time, so that pages from different objects can be compared as
    // pictures. The detail band is looked up by its kind because the page header has already taken
    // index 0.
    auto prepara = [](tLLInforme& inf) {
        InformeAgrupat(inf);
        for (int b = 0; b < inf.Bandas->Count(); ++b)
            if (inf.Bandas->fGetBanda(b)->TipoBanda == tLLTB_Detalle) inf.Bandas->fGetBanda(b)->HeightCm = 9;  // two or three sales a page
        tLLBanda* cap = inf.AfegeixBanda(tLLTB_CabeceraGrupo);
        cap->HeightCm = 0.5;
        Formula(cap, QStringLiteral("'Cliente ' + Str(CLI, 3)"), tLLtcpCaracter, 0);
    };
    // The pages of a run from its start, painted onto pictures, or only the first parFins of them.
    auto pinta = [&](tLLInforme& inf, int parFins) {
        EXPECT_TRUE(inf.InicialitzaImprimirInforme(&v.lc.Connection(), tZ72Opcions(), tLLTDIPreview1SolaFulla, nullptr, nullptr,
                                                   nullptr, nullptr));
        QList<QImage> planes;
        for (int n = 1; n <= parFins; ++n) {
            // 1181 dots per metre is about 30 dots per inch. An A4 page then takes some 248 by 351
            // pixels, so it fits the picture, which stays small enough to compare many of them.
            QImage img(300, 424, QImage::Format_RGB32);
            img.setDotsPerMeterX(1181);
            img.setDotsPerMeterY(1181);
            img.fill(Qt::white);
            QPainter p(&img);
            const bool mes = inf.ImprimirPlanaInforme(n, &p, nullptr);
            // Painting is ended before the picture goes into the list, so that nothing is still
            // drawing on it when it is shared.
            p.end();
            planes << img;
            if (!mes) break;
        }
        inf.FinalitzaImprimirInforme();
        return planes;
    };
    tLLInforme fresc;
    prepara(fresc);
    const QList<QImage> esperat = pinta(fresc, 100);
    // With three pages or more there are at least two places to stop short of the end, one of them
    // in the middle of the report.
    ASSERT_GT(esperat.size(), 2);
    // Tries a stop after each page but the last. Each turn has a new report, so a remainder of an
    // earlier stop cannot hide or cause a difference.
    for (int parades = 1; parades < esperat.size(); ++parades) {
        tLLInforme inf;
        prepara(inf);
        pinta(inf, parades);
        const QList<QImage> planes = pinta(inf, 100);
        ASSERT_EQ(planes.size(), esperat.size()) << "stopped after page " << parades;
        for (int n = 0; n < planes.size(); ++n) EXPECT_EQ(planes[n], esperat[n]) << "stopped after page " << parades << ", page " << n + 1;
    }
}

TEST(ReportRun, LabelsThreePerRowSkipTheFirstRow) {
    Vendes v;
    tLLInforme inf;
    inf.SQL = QStringLiteral("SELECT N FROM VENDES ORDER BY N");
    tLLBanda* det = inf.Bandas->fGetBanda(0);
    det->HeightCm = 3;
    det->WidthCm = 6;
    det->NumeroEtiquetasLinea = 3;
    Formula(det, QStringLiteral("N"), tLLtcpNumerico, 0.5);
    tZ72Opcions o;
    // Starts on the second row of the sheet, as for a sheet whose first row of labels has been
    // used.
    o.fPosaValorOpcio(QStringLiteral("Etiquetas_Primera_Fila"), QStringLiteral("2"));
    const QByteArray json = Executa(inf, v.lc.Connection(), tLLTDIExporSerialitzat, nullptr, o);
    // The first record goes to the second row, first column; the fourth to the second column of row 3.
    EXPECT_TRUE(json.contains("\"left\":\"0,5\",\"top\":\"3\",\"width\":\"2\",\"height\":\"0,5\",\"text\":\"1\"")) << json.toStdString();
    // With labels 6 cm wide and the item at 0.5 cm, the columns print at 0.5, 6.5 and 12.5.
    // Records 1 to 3 fill the row at 3 cm, so record 4 opens the next one at left 0.5 and top 6.
    EXPECT_TRUE(json.contains("\"left\":\"6,5\",\"top\":\"3\",\"width\":\"2\",\"height\":\"0,5\",\"text\":\"2\""));
    EXPECT_TRUE(json.contains("\"left\":\"0,5\",\"top\":\"6\",\"width\":\"2\",\"height\":\"0,5\",\"text\":\"4\""));
}

// Counts page footers in a report that breaks the page after each group, and then paints the first
// page of the same report onto a picture to check its background.
TEST(ReportRun, ReportFooterWithoutPageFooterAndRuledPaperOnImages) {
    Vendes v;
    tLLInforme inf;
    InformeAgrupat(inf);
    tLLBanda* pp = inf.AfegeixBanda(tLLTB_PiePagina);
    pp->HeightCm = 0.5;
    auto* pag = pp->Crea<tLLFormula>();
    pag->Formula = QStringLiteral("'Página ' + Str(Pagina, 1)");
    // The band is searched by kind because its index has moved with the bands added. Three
    // customers give three pages, and the report footer goes onto a fourth.
    for (int b = 0; b < inf.Bandas->Count(); ++b)  // each group on a page of its own
        if (inf.Bandas->fGetBanda(b)->TipoBanda == tLLTB_PieGrupo) inf.Bandas->fGetBanda(b)->SaltarPagDespuesImprimir = true;
    int pagines = 0;
    const QByteArray json = Executa(inf, v.lc.Connection(), tLLTDIExporSerialitzat, &pagines);
    EXPECT_EQ(json.count("{\"tipus\":\"pagina\""), 4) << json.toStdString();
    // The accented letter is written as its two UTF-8 bytes, so the search matches the footer's
    // text and not the "pagina" of the page objects, which has no accent.
    EXPECT_EQ(json.count("P\xC3\xA1gina"), 3);  // the last page (report footer) has no page footer
    // Onto pictures in the preview: ruled paper alternates grey bands.
    tZ72Opcions o;
    ASSERT_TRUE(inf.InicialitzaImprimirInforme(&v.lc.Connection(), o, tLLTDIPreview, nullptr, nullptr, nullptr, nullptr));
    // 3937 dots per metre is 100 dots per inch, at which A4 measures 827 by 1169 pixels.
    QImage img(827, 1169, QImage::Format_RGB32);
    img.setDotsPerMeterX(3937);
    img.setDotsPerMeterY(3937);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        inf.ImprimirPlanaInforme(1, &p, nullptr);
    }
    // The picture is saved in the temporary folder so that the page can be looked at; no check
    // depends on the file.
    const QString dir = QDir::tempPath() + QStringLiteral("/quorva-report-pages");
    QDir().mkpath(dir);
    img.save(dir + QStringLiteral("/pagina1.png"));
    // Half a centimetre is 19.7 pixels, so y is 3 * 19.7 + 5, about 64. That lies past the header
    // of 1 cm and the first detail row, inside the second row, which is a grey one. At x 100, or
    // 2.54 cm, the point is beyond the name and before the amount at 6 cm.
    EXPECT_EQ(img.pixelColor(100, 0.5 / 2.54 * 100 * 3 + 5), QColor(240, 240, 240));
}

namespace {
// The text one formula item prints on a JSON page and writes to CSV (nullopt: nothing).
struct Sortides {
    // No value means that the page has no object for the formula; an empty text means that there
    // is one with nothing in it. The two are different results, for example for a hidden zero and
    // for an empty date.
    std::optional<QString> pagina;
    QString csv;
};
// Runs one formula item twice, once to JSON and once to CSV, over a single record. prepara is
// called for both, so it must set the item up fully from the start each time. With doc the report
// is part of that document and can take settings from it.
Sortides UnaFormula(Vendes& v, const std::function<void(tLLFormula&)>& prepara, tLLDocument* doc = nullptr) {
    Sortides s;
    for (tLLTipusDestiImpressio desti : {tLLTDIExporSerialitzat, tLLTDIExportCSV}) {
        tLLDocument propi;
        tLLDocument& d = doc != nullptr ? *doc : propi;
        // The report is created as part of a document and taken out again at the end of the turn,
        // so the caller's document is left without it and the second turn starts like the first.
        auto* inf = d.Crea<tLLInforme>();
        inf->SQL = QStringLiteral("SELECT N FROM VENDES WHERE N = 1");
        auto* f = inf->Bandas->fGetBanda(0)->Crea<tLLFormula>();
        f->AnchuraAlExportar = 10;
        prepara(*f);
        const QByteArray out = Executa(*inf, v.lc.Connection(), desti);
        if (desti == tLLTDIExportCSV) {
            s.csv = QString::fromLatin1(out).trimmed();
        } else {
            // Each object stands on a line of its own, so a line can be parsed as a complete JSON
            // text and the page framing around it can be ignored.
            for (const QByteArray& l : out.split('\n'))
                if (l.contains("\"tipus\":\"formula\"")) s.pagina = QJsonDocument::fromJson(l).object().value(QStringLiteral("text")).toString();
        }
        d.AlliberaComponent(inf);
    }
    return s;
}
}  // namespace

TEST(ReportRun, FormulaFormattingEdgeRows) {
    Vendes v;
    // One row of the table gives the formula, its type, its decimals and whether a zero is shown,
    // followed by the text expected on the page and in the CSV. On the page numbers have a decimal
    // comma, in the CSV a point; -1 decimals stands for automatic.
    struct Cas {
        const char* formula;
        tLLTipoCampoFormula tipus;
        int decimals;
        bool mostrar0;
        std::optional<QString> pagina;
        QString csv;
    } casos[] = {
        {"1234.5", tLLtcpNumerico, -1, true, QStringLiteral("1234,5"), QStringLiteral("1234.5")},
        {"1234.5", tLLtcpNumerico, 2, true, QStringLiteral("1.234,50"), QStringLiteral("1234.50")},
        {"-0.5", tLLtcpNumerico, 2, true, QStringLiteral("-0,50"), QStringLiteral("-0.50")},
        {"3", tLLtcpMonedaPrograma, -1, true, QStringLiteral("3,00"), QStringLiteral("3.00")},
        {"'12.5'", tLLtcpNumerico, -1, true, QStringLiteral("12,5"), QStringLiteral("12.5")},
        {"0", tLLtcpNumerico, -1, false, std::nullopt, QStringLiteral("0")},
        {"0", tLLtcpFecha, -1, true, QString(), QString()},
        {"'2019-01-03'", tLLtcpFecha, -1, true, QStringLiteral("03/01/19"), QStringLiteral("20190103")},
        {"0.5", tLLtcpHora, -1, true, QStringLiteral("12:00"), QStringLiteral("12:00")},
        {"'0930'", tLLtcpHora, -1, true, QStringLiteral("09:30"), QStringLiteral("09:30")},
        {"0", tLLtcpHora, -1, true, QString(), QString()},
        // A formula that fails prints nothing (not a 0 that reads as an amount); CSV keeps the column empty.
        {"1/0", tLLtcpNumerico, -1, true, std::nullopt, QString()},
        {"Upper(", tLLtcpCaracter, -1, true, std::nullopt, QString()},
        // Document decimals outside a document act as automatic.
        {"1234.5", tLLtcpNumerico, -2, true, QStringLiteral("1234,5"), QStringLiteral("1234.5")},
        {"1234.5678", tLLtcpNumerico, -3, true, QStringLiteral("1234,5678"), QStringLiteral("1234.5678")},
        {"'say \"hi\"'", tLLtcpCaracter, -1, true, QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"")},
        {"1234567.891", tLLtcpMonedaPrograma, 0, true, QStringLiteral("1.234.568"), QStringLiteral("1234568")},
    };
    // Automatic decimals print 1234,5 without a thousands point, while a fixed number of decimals
    // gives 1.234,50. A zero that is not to be shown leaves no object on the page but is still a 0
    // in the CSV. A time is a part of the day, so 0.5 prints as 12:00, and the text '0930' is read
    // as a time as well.
    for (const Cas& c : casos) {
        const Sortides s = UnaFormula(v, [&](tLLFormula& f) {
            f.Formula = QString::fromUtf8(c.formula);
            f.TipoCampo = c.tipus;
            f.Decimales = c.decimals;
            f.MostrarValorNumerico0 = c.mostrar0;
        });
        EXPECT_EQ(s.pagina, c.pagina) << c.formula << " " << s.pagina.value_or(QStringLiteral("<none>")).toStdString();
        EXPECT_EQ(s.csv, c.csv) << c.formula;
    }
    // Inside a document, -2 and -3 take the document's decimals.
    tLLDocument doc;
    // The document has three decimals for the setting that -2 refers to, so 1234.5 prints as
    // 1.234,500. The same -2 gave 1234,5 above, where the document had no such value.
    doc.DecimalsPreuUnitariPADURE = 3;
    const Sortides s = UnaFormula(v, [](tLLFormula& f) {
        f.Formula = QStringLiteral("1234.5");
        f.TipoCampo = tLLtcpNumerico;
        f.Decimales = -2;
    }, &doc);
    EXPECT_EQ(s.pagina, QStringLiteral("1.234,500"));
    // Text export: the width of the absolute value, no separators.
    tLLInforme inf;
    inf.SQL = QStringLiteral("SELECT NOM FROM VENDES WHERE N = 3");
    auto* f = inf.Bandas->fGetBanda(0)->Crea<tLLFormula>();
    f->Formula = QStringLiteral("NOM");
    // A negative width gives a column of 12: the name has 9 characters and 3 blanks fill it up.
    f->AnchuraAlExportar = -12;
    EXPECT_EQ(Executa(inf, v.lc.Connection(), tLLTDIExportTXT), QByteArray("Bar, Pepe   \r\n"));
}

TEST(ReportRun, LabelsPrintTheReportLanguageAndExportTheFirstText) {
    Vendes v;
    tLLInforme inf;
    inf.SQL = QStringLiteral("SELECT N FROM VENDES WHERE N = 1");
    auto* e = inf.Bandas->fGetBanda(0)->Crea<tLLEtiqueta>();
    e->Textos = {QStringLiteral("Importe"), QStringLiteral("Amount")};
    // Languages count from 1 and the texts from 0, so language 2 takes the second text. Language 0
    // and language 4, for which there is no text, fall back to the first.
    for (auto [idioma, text] : std::vector<std::pair<int, const char*>>{{1, "Importe"}, {0, "Importe"}, {4, "Importe"}, {2, "Amount"}}) {
        inf.NumeroIdioma = idioma;
        EXPECT_EQ(e->TexteSegonsIdiomaActiu(inf), QString::fromLatin1(text)) << idioma;
    }
    tZ72Opcions o;
    // The option sets language 2 for the run, yet the exported label is "Importe": the language
    // applies to printing, and exports keep the first text.
    o.fPosaValorOpcio(QStringLiteral("{NumeroIdioma}"), QStringLiteral("2"));
    const QByteArray json = Executa(inf, v.lc.Connection(), tLLTDIExporSerialitzat, nullptr, o);
    EXPECT_TRUE(json.contains("\"tipus\":\"etiqueta\"") && json.contains("\"text\":\"Importe\"")) << json.toStdString();
    // Labels do not go into the CSV, so a report that has nothing else gives no bytes at all, not
    // even an empty line.
    EXPECT_EQ(Executa(inf, v.lc.Connection(), tLLTDIExportCSV, nullptr, o), QByteArray());
    e->Textos.clear();
    // A label without texts still gives an object on the page, with an empty text, and taking its
    // first text must not fail.
    EXPECT_TRUE(Executa(inf, v.lc.Connection(), tLLTDIExporSerialitzat).contains("\"text\":\"\""));
}

// Tries statements that would change data as the SQL of a report and inside its formulas. Each
// time the report prints nothing for them, and counting the rows afterwards shows that the table
// is unchanged.
TEST(ReportRun, ReportSqlRunsOnlyAsOneReadOnlySelect) {
    Vendes v;
    for (const char* sql : {"DELETE FROM VENDES", "SELECT N FROM VENDES; DELETE FROM VENDES", "UPDATE VENDES SET N = 0"}) {
        tLLInforme inf;
        inf.SQL = QString::fromLatin1(sql);
        Formula(inf.Bandas->fGetBanda(0), QStringLiteral("1"), tLLtcpNumerico, 0);
        int pagines = -1;
        EXPECT_EQ(Executa(inf, v.lc.Connection(), tLLTDIExportCSV, &pagines), QByteArray()) << sql;
    }
    // The function returns the statement to run, without the closing semicolon, or an empty text
    // if it refuses. A semicolon inside quotes is part of a value and does not separate two
    // statements.
    EXPECT_EQ(ExecutaNomesLectura_Comprova(QStringLiteral("SELECT 1;")), QStringLiteral("SELECT 1"));
    EXPECT_EQ(ExecutaNomesLectura_Comprova(QStringLiteral("SELECT 1; SELECT 2")), QString());
    EXPECT_EQ(ExecutaNomesLectura_Comprova(QStringLiteral("SELECT ';' FROM X")), QStringLiteral("SELECT ';' FROM X"));
    dal::Query q(v.lc.Connection(), QStringLiteral("SELECT COUNT(*) FROM VENDES"));
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(q.Value(0).toInt(), 7);
    q.Close();
    // EXEC_SQLC refuses anything but a select.
    tLLDocument doc;
    auto* inf = doc.Crea<tLLInforme>();
    inf->SQL = QStringLiteral("SELECT N FROM VENDES WHERE N = 1");
    // The second call in the formula is refused and gives an empty text, so the result ends right
    // after the bar, while the first call still gives its name.
    Formula(inf->Bandas->fGetBanda(0), QStringLiteral("EXEC_SQLC('SELECT NOM FROM VENDES WHERE N = 6') + '|' + EXEC_SQLC('DELETE FROM VENDES')"),
            tLLtcpCaracter, 0, 30);
    Formula(inf->Bandas->fGetBanda(0), QStringLiteral("EXEC_SQLN('SELECT IMPORT FROM VENDES WHERE N = 3')"), tLLtcpNumerico, 10, 10);
    // The bytes are those of code page 850, 0xA5 for the capital and 0xA3 for the accented u, and
    // Latin-1 keeps them as they are for the comparison. The literal is split after \xA5 because
    // the "a" that follows would be read as another hexadecimal digit.
    EXPECT_EQ(QString::fromLatin1(Executa(*inf, v.lc.Connection(), tLLTDIExportCSV)), QStringLiteral("\"\xA5" "and\xA3|\",3.25\r\n"))
        << inf->ErrorsFormules.join(u'\n').toStdString();
    // Opens the same query again, so the count is taken anew after the formulas have run.
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(q.Value(0).toInt(), 7);
}

namespace {
// The texts of the formula and label objects of each JSON page, joined by blanks, one page per entry.
QStringList TextsPerPagina(const QByteArray& json) {
    // A page line starts a new entry and the object lines after it add to that entry, so the texts
    // keep the order in which they were printed. Objects before the first page are passed over.
    QStringList pagines;
    for (const QByteArray& l : json.split('\n')) {
        if (l.startsWith("{\"tipus\":\"pagina\"")) pagines << QString();
        else if (l.startsWith("{\"tipus\":") && !pagines.isEmpty()) {
            const QJsonObject o = QJsonDocument::fromJson(l).object();
            if (!pagines.last().isEmpty()) pagines.last() += u' ';
            pagines.last() += o.value(QStringLiteral("text")).toString();
        }
    }
    return pagines;
}
}  // namespace

TEST(ReportRun, AGroupFooterThatDoesNotFitComesFirstOnTheNextPage) {
    Vendes v;
    tLLInforme inf;
    InformeAgrupat(inf);
    inf.Papel.Tipo = tLLTP_DefUsuario;
    // The header takes 1 cm and two detail rows another 1 cm. The footer of 0.5 would end at 2.5
    // on a page of 2.2, so it moves to the next one, where header, footer and one row fill 2 cm.
    inf.Papel.AltoDefUsuarioCm = 2.2;
    inf.Papel.AnchoDefUsuarioCm = 10;
    tLLBanda* cap = inf.Bandas->fGetBanda(0);
    // Put in the page header, which is printed before the footer carried over: there the variable
    // is already true on the second page and still false on the first. Index 0 is the header
    // because the bands are sorted.
    auto* pendent = Formula(cap, QStringLiteral("IIF(HayPieDeGrupoPendienteImprimir, 'pendiente', 'nada')"), tLLtcpCaracter, 4);
    pendent->TopCm = 0.5;
    const QStringList p = TextsPerPagina(Executa(inf, v.lc.Connection(), tLLTDIExporSerialitzat));
    ASSERT_GE(p.size(), 2);
    EXPECT_EQ(p[0], QStringLiteral("Ventas \"2026\" nada \"A\" & B 10,5 \"A\" & B 12,5"));
    EXPECT_EQ(p[1], QStringLiteral("Ventas \"2026\" pendiente 12,50 Bar, Pepe 3,25")) << p.join(u'\n').toStdString();
}

TEST(ReportRun, VerticalLabelsFillAColumnThenTheNext) {
    Vendes v;
    tLLInforme inf;
    inf.SQL = QStringLiteral("SELECT N FROM VENDES ORDER BY N");
    inf.Papel.Tipo = tLLTP_DefUsuario;
    inf.Papel.AltoDefUsuarioCm = 3;
    inf.Papel.AnchoDefUsuarioCm = 10;
    tLLBanda* det = inf.Bandas->fGetBanda(0);
    det->HeightCm = 1;
    det->WidthCm = 5;
    det->NumeroEtiquetasLinea = 2;
    // A page of 3 cm holds three labels of 1 cm in a column, and two columns make six. Record 4
    // therefore stands at the top of the second column, at left 5, and record 7 goes to a second
    // page.
    det->EtiquetasOrdenImpresionVertical = true;
    Formula(det, QStringLiteral("N"), tLLtcpNumerico, 0);
    const QByteArray json = Executa(inf, v.lc.Connection(), tLLTDIExporSerialitzat);
    EXPECT_EQ(TextsPerPagina(json), (QStringList{QStringLiteral("1 2 3 4 5 6"), QStringLiteral("7")}));
    EXPECT_TRUE(json.contains("\"left\":\"5\",\"top\":\"0\",\"width\":\"2\",\"height\":\"0,5\",\"text\":\"4\"")) << json.toStdString();
}

TEST(ReportRun, EmptySqlPrintsNothingAndGroupFunctionsAnswer) {
    Vendes v;
    // A report without SQL has no records to print, so even a constant formula gives no output.
    tLLInforme buit;
    Formula(buit.Bandas->fGetBanda(0), QStringLiteral("1"), tLLtcpNumerico, 0);
    EXPECT_FALSE(Executa(buit, v.lc.Connection(), tLLTDIExporSerialitzat).contains("\"tipus\":\"formula\""));
    EXPECT_EQ(Executa(buit, v.lc.Connection(), tLLTDIExportCSV), QByteArray());
    tLLInforme inf;
    InformeAgrupat(inf);
    // Band 1 is the detail and band 2 the group footer. The counter is 1 during the first group
    // and goes up with each change; for a group name that does not exist the function answers -1.
    // The widths 2 and 3 in Str add the blanks seen in the expected text.
    Formula(inf.Bandas->fGetBanda(1), QStringLiteral("'c' + Str(NumeroCambiosGrupo, 2) + Str(NumeroCambiosGrupo('nadie'), 3)"),
            tLLtcpCaracter, 10);
    // In the footer, which prints once its group is closed, no more records of that group are
    // left, so the answer is "ultimo" all three times.
    Formula(inf.Bandas->fGetBanda(2), QStringLiteral("IIF(QuedanMasDatosGrupo, 'mas', 'ultimo')"), tLLtcpCaracter, 10);
    const QStringList p = TextsPerPagina(Executa(inf, v.lc.Connection(), tLLTDIExporSerialitzat));
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0], QStringLiteral("Ventas \"2026\" \"A\" & B 10,5 c 1 -1 \"A\" & B 12,5 c 1 -1 12,50 ultimo Bar, Pepe 3,25 c 2 -1 "
                                   "Bar, Pepe 2,25 c 2 -1 Bar, Pepe 102,25 c 2 -1 102,25 ultimo \u00d1and\u00fa 7 c 3 -1 "
                                   "\u00d1and\u00fa 7 c 3 -1 7,00 ultimo 121,75"));
}

// ---- Hooks the program installs, pipe tables, rotated text, rich-text letterheads ----

namespace {
// Installs a global hook for one test and takes it away again.
template <class T>
struct HookInstallat {
    // A reference to the global variable itself, so installing and removing act on the hook that
    // the program calls.
    T& hook;
    HookInstallat(T& h, T valor) : hook(h) { hook = std::move(valor); }
    // The hook goes back to empty, not to an earlier value. This must happen even if the test ends
    // early, as the installed functions refer to local variables of the test that no longer exist
    // afterwards.
    ~HookInstallat() { hook = T(); }
};

// The texts of the formula items of the first JSON page, one per entry.
QStringList TextsFormules(const QByteArray& json) {
    // Goes through all lines of the output, so formula items of later pages are added after those
    // of the first.
    QStringList r;
    for (const QByteArray& l : json.split('\n'))
        if (l.startsWith("{\"tipus\":\"formula\"")) r << QJsonDocument::fromJson(l).object().value(QStringLiteral("text")).toString();
    return r;
}
}  // namespace

TEST(ReportRun, ProgramHooksAddFunctionsAndSeeTheFirstRecord) {
    Vendes v;
    QStringList vistos;
    // Adds a variable that the report's formulas can then use. The context handed over is null
    // because the run was started without one, and the note in the list records that.
    HookInstallat<tLLHookAvaluadorInforme> registra(OnRegistraFuncionsAvaluador, [&](tLLAvaluador& a, tZ72DadesDeThread* c) {
        vistos << QStringLiteral("funcions %1").arg(c == nullptr ? QStringLiteral("sense context") : QStringLiteral("context"));
        a.AfegeixVariable(QStringLiteral("PROGRAMA_X"), QStringLiteral("X"));
    });
    HookInstallat<tLLHookAvaluadorInforme> obertes(OnDadesInformeObertes, [&](tLLAvaluador& a, tZ72DadesDeThread*) {
        // Evaluating a field here works only if the data is open and stands on a record; the "Bar,
        // Pepe" noted down shows that it is the first one.
        const int n = a.Compila(QStringLiteral("NOM"));
        a.Avalua(n);
        vistos << QStringLiteral("dades ") + a.Resultat(n).toString();
        // What a product does here: a function every report has, unless the report already has one.
        if (a.Functions().IndexOf(QStringLiteral("L_IMPORTE")) < 0) {
            // The record is filled with defaults first, so that only the name, the result type and
            // the function need setting. The result type must agree with the member of Function
            // that is set, here a double and R.
            TFunctionRecord r;
            tLLAvaluador::FunctionRecordPredefinit(r);
            r.Name = QStringLiteral("L_IMPORTE");
            r.ResultType = rdtDouble;
            r.Function.R = [](void* const*, int) { return 42.5; };
            a.AfegeixFuncio(r, nullptr);
        }
    });
    tLLDocument doc;
    auto* inf = doc.Crea<tLLInforme>();
    inf->SQL = QStringLiteral("SELECT NOM FROM VENDES WHERE N IN (3, 6) ORDER BY N");
    Formula(inf->Bandas->fGetBanda(0), QStringLiteral("PROGRAMA_X + NOM"), tLLtcpCaracter, 0);
    Formula(inf->Bandas->fGetBanda(0), QStringLiteral("L_IMPORTE"), tLLtcpNumerico, 5);
    EXPECT_EQ(TextsFormules(Executa(*inf, v.lc.Connection(), tLLTDIExporSerialitzat)),
              (QStringList{QStringLiteral("XBar, Pepe"), QStringLiteral("42,5"), QStringLiteral("X\u00d1and\u00fa"), QStringLiteral("42,5")}));
    // Each hook is called once per run although there are two records and two formulas, and the
    // functions are registered before the data is announced.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("funcions sense context"), QStringLiteral("dades Bar, Pepe")}));
    EXPECT_TRUE(inf->ErrorsFormules.isEmpty()) << inf->ErrorsFormules.join(u'\n').toStdString();

    // A report outside a document gets no program functions; the data hook is still told.
    vistos.clear();
    tLLInforme sol;
    sol.SQL = inf->SQL;
    Formula(sol.Bandas->fGetBanda(0), QStringLiteral("L_IMPORTE"), tLLtcpNumerico, 0);
    EXPECT_EQ(TextsFormules(Executa(sol, v.lc.Connection(), tLLTDIExporSerialitzat)),
              (QStringList{QStringLiteral("42,5"), QStringLiteral("42,5")}));
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("dades Bar, Pepe")}));
}

namespace {
// Same type and value; a text null or empty alike in both.
bool Identic(const QVariant& a, const QVariant& b) {
    // The type is compared as well as the value, because QVariant may call two values equal after
    // converting one of them, which would hide a column that changed its type.
    if (a.isValid() != b.isValid() || (a.isValid() && a.metaType() != b.metaType())) return false;
    if (a.metaType() == QMetaType::fromType<Money>()) return a.value<Money>() == b.value<Money>();
    if (a.typeId() == QMetaType::QString && a.toString().isNull() != b.toString().isNull()) return false;
    return a == b;
}
QString Mostra(const QVariant& v) { return QString::fromLatin1(v.typeName()) + u':' + v.toString(); }
}  // namespace

// The band loop walks the report's rows where the run keeps them; a hook that reads the report's
// table by SQL, before the first row or after many, finds every row, equal to what the formulas
// saw, and the run prints the same.
TEST(ReportRun, RowsWalkedEqualTheReportTableAHookReadsBySql) {
    LocalConnection lc;
    dal::Connection& c = lc.Connection();
    ASSERT_TRUE(c.ExecSQL(QStringLiteral("CREATE TABLE FILES (N INTEGER, CLI INTEGER, GRAN BIGINT, NOM VARCHAR(40), COD CHAR(8), "
                                         "IMPORT NUMERIC(15,4), REAL_ DOUBLE, F DATE, H TIME, FH TIMESTAMP, L BOOLEAN, MEMO TEXT)")));
    // 700 rows, past two of the SQL table's blocks; every column but N null on one row in seven.
    constexpr int kFiles = 700;
    // All the rows go in within one transaction, which is much quicker than one commit for each of
    // 700 inserts.
    ASSERT_TRUE(c.StartTransaction());
    dal::Query ins(c, QStringLiteral("INSERT INTO FILES VALUES (:N, :CLI, :GRAN, :NOM, :COD, :IMPORT, :REAL_, :F, :H, :FH, :L, :MEMO)"));
    // The names follow the order of the values below, as both lists are read with the same index.
    const QStringList noms = {QStringLiteral("N"), QStringLiteral("CLI"), QStringLiteral("GRAN"), QStringLiteral("NOM"), QStringLiteral("COD"),
                              QStringLiteral("IMPORT"), QStringLiteral("REAL_"), QStringLiteral("F"), QStringLiteral("H"), QStringLiteral("FH"),
                              QStringLiteral("L"), QStringLiteral("MEMO")};
    for (int r = 0; r < kFiles; ++r) {
        // Some rows hold special cases: an empty but not null name when r % 11 is 3, a code of
        // blanks alone when r is a multiple of 5 and codes with trailing blanks in the others. The
        // last time is 699 * 61.001 seconds, under twelve hours, so the times do not pass
        // midnight.
        const QVariantList valors = {r,
                                     r / 50,
                                     qint64(r) * 3000001LL - 7,
                                     r % 11 == 3 ? QString(u""_qs) : QStringLiteral("Ñandú %1").arg(r),
                                     r % 5 == 0 ? QStringLiteral("   ") : QStringLiteral("C%1  ").arg(r % 97),
                                     QVariant::fromValue(Money::fromUnits(qint64(r % 13 - 6) * 12345)),
                                     r * 0.25 - 3.5,
                                     QDate(2024, 2, 29).addDays(r),
                                     QTime(0, 0).addMSecs(r * 61001),
                                     QDateTime(QDate(2026, 3, 29), QTime(0, 0)).addSecs(r * 37),
                                     r % 3 == 0,
                                     QStringLiteral("línea %1\nsegunda").arg(r)};
        for (int i = 0; i < valors.size(); ++i)
            ins.SetParam(noms[i], i > 0 && (r + i) % 7 == 0 ? QVariant() : valors[i]);
        ASSERT_TRUE(ins.Exec()) << ins.LastError().message.toStdString();
    }
    ASSERT_TRUE(c.Commit());

    // What one run leaves to compare: its export, the records it stood on and, if the hook read
    // it, the whole table.
    struct Recorregut {
        QByteArray csv;
        QList<QVariantList> vistes;  // the table's current record at each move of the run
        QList<QVariantList> sql;     // the report's table as the hook read it by SQL
    };
    // sqlAlMoviment: the move (0 the first) at which the hook reads the report's table by SQL; -1 never.
    auto executa = [&](int sqlAlMoviment) {
        Recorregut r;
        tLLInforme inf;
        inf.SQL = QStringLiteral("SELECT * FROM FILES ORDER BY N");
        inf.Papel.Tipo = tLLTP_DINA4;
        tLLBanda* det = inf.Bandas->fGetBanda(0);
        det->HeightCm = 0.5;
        double left = 0;
        // One formula for each kind of column, so that the export depends on each value being read
        // correctly and not just on the row being found.
        for (const char* f : {"Str(N, 4)", "Str(CLI, 3)", "Str(GRAN, 14)", "NOM", "'<' + COD + '>'", "DtoS(F)", "IIF(L, 'si', 'no')", "MEMO"})
            Formula(det, QString::fromLatin1(f), tLLtcpCaracter, left += 1);
        for (const char* f : {"H * 86400", "FH", "REAL_"}) Formula(det, QString::fromLatin1(f), tLLtcpNumerico, left += 1);
        tLLFormula* s = Formula(det, QStringLiteral("IMPORT"), tLLtcpMonedaPrograma, left += 1);
        s->TipoSuma = tLLTipoSumaFormulaGRUPO;
        s->GrupoSuma = 0;
        tLLBanda* peu = inf.AfegeixBanda(tLLTB_PieGrupo);
        peu->HeightCm = 0.5;
        inf.Grupos->fGetGrupo(0)->FormulaCambio = QStringLiteral("CLI");
        tLLFormula* t = Formula(peu, QStringLiteral("IMPORT"), tLLtcpMonedaPrograma, 0);
        t->TipoSuma = tLLTipoSumaFormulaGRUPO;
        t->GrupoSuma = 0;
        int moviment = 0;
        // The filter is used here as an observer: the run calls it at each move, and it looks at
        // the table without changing the position. It has no result, which is also what allows the
        // ASSERT checks inside it.
        inf.FuncioFiltreNoSql = [&](tLLInforme& i, const tZ72Opcions&, tLLSalta) {
            MemoryTable* taula = i.Avaluador ? i.Avaluador->TaulaPIPE() : nullptr;
            ASSERT_NE(taula, nullptr);
            // The counter is compared before it goes up, so 0 is the first move; with -1 the
            // condition is not met at any move.
            if (moviment++ == sqlAlMoviment) {
                // Quotes in the table's name are doubled, as the name is put between quotes in the
                // SQL. The name is copied first because replace changes the text it is called on.
                QString nom = taula->Name();
                dal::Query q(taula->Connection().Connection(), QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(nom.replace(u'"', QStringLiteral("\"\""))));
                ASSERT_TRUE(q.Open()) << q.LastError().message.toStdString();
                for (; !q.Eof(); q.Next()) r.sql << q.Row();
            }
            // The move past the last record has no values to note down, so the list ends with one
            // entry per row.
            if (taula->Eof()) return;
            // The record number comes first, so field k of the table is at position k + 1 of the
            // entry.
            QVariantList fila{taula->RecNo()};
            for (int k = 0; k < taula->FieldCount(); ++k) fila << taula->Value(k);
            r.vistes << fila;
        };
        r.csv = Executa(inf, c, tLLTDIExportCSV);
        EXPECT_TRUE(inf.ErrorsFormules.isEmpty()) << inf.ErrorsFormules.join(u'\n').toStdString();
        return r;
    };
    // Read before the first row has been used, read in the middle of the walk, and not read at
    // all. The third run is the plain one that the other two must match.
    const Recorregut abans = executa(0), despres = executa(300), mai = executa(-1);
    ASSERT_EQ(abans.sql.size(), kFiles);
    ASSERT_EQ(despres.sql.size(), kFiles);
    ASSERT_TRUE(mai.sql.isEmpty());
    for (const Recorregut* x : {&despres, &mai}) {
        EXPECT_EQ(x->csv, abans.csv);
        ASSERT_EQ(x->vistes.size(), abans.vistes.size());
    }
    EXPECT_EQ(abans.vistes.size(), kFiles);
    for (int f = 0; f < kFiles; ++f) {
        ASSERT_EQ(abans.sql[f].size(), despres.sql[f].size());
        for (int k = 0; k < abans.sql[f].size(); ++k) {
            // What the formulas saw, before and after the hook's SQL, is the report's table as SQL reads it.
            const QVariant& taula = abans.sql[f][k];
            EXPECT_TRUE(Identic(despres.sql[f][k], taula)) << f << " " << k << " " << Mostra(despres.sql[f][k]).toStdString();
            for (const Recorregut* x : {&abans, &despres, &mai}) {
                // Record numbers start at 0 and go up by one, so entry f must be record f: no row
                // is skipped, repeated or out of order.
                ASSERT_EQ(x->vistes[f][0].toInt(), f);
                EXPECT_TRUE(Identic(x->vistes[f][k + 1], taula))
                    << "row " << f << " field " << k << ": " << Mostra(x->vistes[f][k + 1]).toStdString() << " / " << Mostra(taula).toStdString();
            }
        }
    }
    // The fixed-length texts without their trailing blanks, an empty text empty and not null, the nulls null.
    EXPECT_TRUE(Identic(abans.sql[5][4], QVariant(QString(u""_qs))));
    // Row 6 was stored as "C6" with two blanks after it in a column of fixed length, and comes
    // back without them.
    EXPECT_TRUE(Identic(abans.sql[6][4], QVariant(QStringLiteral("C6"))));
    EXPECT_TRUE(Identic(abans.sql[3][3], QVariant(QString(u""_qs))));
    // Column 4 of row 3 is null because 3 + 4 is divisible by 7, while column 3 of that row was
    // stored as an empty text and must not turn into a null.
    EXPECT_FALSE(abans.sql[3][4].isValid());
    EXPECT_TRUE(abans.csv.contains("<C6>")) << abans.csv.left(400).toStdString();
}

TEST(ReportRun, PipeTableFilledByTheProgramGroupsAndSums) {
    Vendes v;
    tZ72DefTaula def;
    def.Nom = QStringLiteral("PIPE");
    def.TipusBaseDades = tZ72BD_Temporal;
    def.DefCamps.Add(QStringLiteral("GRUP"), tCaracter, tcNormal, 10, 0, d_Total);
    def.DefCamps.Add(QStringLiteral("VALOR"), tNumeric, tcNormal, 9, 0, d_Total);
    // Declared before the report, so it is destroyed after it and the table outlasts the report
    // that walks it.
    std::unique_ptr<LocalConnection> local;
    MemoryTable* pipe = CreaTaulaTemporal(local, def, false);
    ASSERT_TRUE(pipe);
    // Appends rows to the table. A row counts once it is posted, and the table then stands on the
    // last row added, which the second load has to make good.
    auto afegeix = [&](std::initializer_list<std::pair<const char*, int>> files) {
        for (const auto& [g, x] : files) {
            pipe->Append();
            pipe->SetValue(QStringLiteral("GRUP"), QString::fromLatin1(g));
            pipe->SetValue(QStringLiteral("VALOR"), x);
            pipe->Post();
        }
    };
    QStringList moviments;
    // Keeps the second load from being repeated; without it each later request for the next record
    // could add the same rows again and the report would not end.
    bool carregat = false;
    tLLInforme inf;
    // The query only says the report has data; the rows come from the table, in two loads.
    inf.SQL = QStringLiteral("SELECT COUNT(*) FROM VENDES");
    // The table is handed over through the reference t at the first request. Later requests find
    // it there, so the event only has to add rows and set the position.
    inf.OnCarregaRegistresaTaulaPIPE = [&](tLLInforme&, MemoryTable*& t, tLLSalta m) {
        moviments << QString::number(int(m));
        if (m == tLLS_Primer) {
            afegeix({{"a", 1}, {"a", 2}, {"b", 10}});
            t = pipe;
        } else if (m == tLLS_Seguent && !carregat) {
            carregat = true;
            // The position is noted before rows are added, since adding moves it. Going to the
            // number after it makes the walk go on with the record that follows the one already
            // printed.
            const int ultima = t->RecNo();
            afegeix({{"b", 20}, {"c", 100}});
            t->First();
            t->GotoRecNo(ultima + 1);
        }
    };
    tLLBanda* det = inf.Bandas->fGetBanda(0);
    det->HeightCm = 0.5;
    Formula(det, QStringLiteral("GRUP + Str(VALOR, 4)"), tLLtcpCaracter, 0);
    inf.AfegeixGrup()->FormulaCambio = QStringLiteral("GRUP");
    tLLBanda* peu = inf.AfegeixBanda(tLLTB_PieGrupo);
    peu->HeightCm = 0.5;
    tLLFormula* s = Formula(peu, QStringLiteral("VALOR"), tLLtcpNumerico, 0);
    s->TipoSuma = tLLTipoSumaFormulaGRUPO;
    s->GrupoSuma = 0;
    // When the footer prints, the table has already moved to the first record of the next group.
    // The text "fi a" comes out right only if the run goes back to the closed group's last record.
    Formula(peu, QStringLiteral("'fi ' + GRUP"), tLLtcpCaracter, 4);
    tLLFormula* t = Formula(inf.AfegeixBanda(tLLTB_FinalInforme), QStringLiteral("VALOR"), tLLtcpNumerico, 0);
    t->TipoSuma = tLLTipoSumaFormulaGENERAL;
    // Group b has one record from each load, 10 and 20, and its sum of 30 shows that a group can
    // run across two loads. The general total is 3 + 30 + 100 = 133.
    EXPECT_EQ(TextsFormules(Executa(inf, v.lc.Connection(), tLLTDIExporSerialitzat)),
              (QStringList{QStringLiteral("a   1"), QStringLiteral("a   2"), QStringLiteral("3"), QStringLiteral("fi a"),
                           QStringLiteral("b  10"), QStringLiteral("b  20"), QStringLiteral("30"), QStringLiteral("fi b"),
                           QStringLiteral("c 100"), QStringLiteral("100"), QStringLiteral("fi c"), QStringLiteral("133")}));
    EXPECT_TRUE(carregat);
    EXPECT_EQ(moviments.first(), QString::number(int(tLLS_Primer)));
    // Group footers step back to the last record of the closed group through the program's event.
    EXPECT_TRUE(moviments.contains(QString::number(int(tLLS_TornaUltimAcceditPerPintarPeuGrup))));
    EXPECT_TRUE(inf.ErrorsFormules.isEmpty()) << inf.ErrorsFormules.join(u'\n').toStdString();
}

namespace {
// The bounding box of the non-white pixels of a picture.
QRect Tinta(const QImage& img) {
    // The rectangle starts empty and grows with each dark pixel. Pixels lighter than 160 do not
    // count, so the pale edges that smoothing leaves around letters do not widen the box. A
    // picture without ink gives an empty rectangle.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 160) r = r.united(QRect(x, y, 1, 1));
    return r;
}
}  // namespace

TEST(ReportRun, RotatedTextTurnsInsideItsFrameByAlignment) {
    Vendes v;
    // A 4 x 4 cm frame at (1 cm, 1 cm) on a 100-dpi picture: pixels 39..197 on both axes.
    const int ini = 39, fi = 197, mig = (ini + fi) / 2, marge = 6;
    struct Cas {
        tLLRotacion rot;
        tLLAlineacion al;
        // Where the text must lie: which edges of the frame it touches (l, t, r, b) or centres on (x, y).
        const char* toca;
    } casos[] = {
        {tLLr90, tLLaIzquierda, "lb"},  {tLLr90, tLLaDerecha, "lt"},  {tLLr90, tLLaCentrado, "ly"},  {tLLr90, tLLaJustificado, "lb"},
        {tLLr180, tLLaIzquierda, "rb"}, {tLLr180, tLLaDerecha, "lb"}, {tLLr180, tLLaCentrado, "xb"}, {tLLr180, tLLaJustificado, "rb"},
        {tLLr270, tLLaIzquierda, "rt"}, {tLLr270, tLLaDerecha, "rb"}, {tLLr270, tLLaCentrado, "ry"}, {tLLr270, tLLaJustificado, "rt"},
    };
    // One report and one picture for each pair of rotation and alignment, so that the ink found
    // belongs to a single text.
    for (const Cas& c : casos) {
        tLLInforme inf;
        inf.SQL = QStringLiteral("SELECT N FROM VENDES WHERE N = 1");
        tLLBanda* det = inf.Bandas->fGetBanda(0);
        det->HeightCm = 6;
        auto* e = det->Crea<tLLEtiqueta>();
        e->Textos = {QStringLiteral("  HHHHHH  ")};  // the blanks are trimmed before turning
        e->LeftCm = 1;
        e->TopCm = 1;
        e->WidthCm = 4;
        e->HeightCm = 4;
        e->Rotacion = c.rot;
        e->Alineacion = c.al;
        e->Fuente.Height = -16;
        e->Fuente.Color = 0;
        // Three hundred pixels are about 7.6 cm at this resolution, so the frame has white around
        // it and text that leaves the frame can be seen.
        QImage img(300, 300, QImage::Format_RGB32);
        img.setDotsPerMeterX(3937);
        img.setDotsPerMeterY(3937);
        img.fill(Qt::white);
        ASSERT_TRUE(inf.InicialitzaImprimirInforme(&v.lc.Connection(), tZ72Opcions(), tLLTDIPreview1SolaFulla, nullptr, nullptr,
                                                   nullptr, nullptr));
        {
            QPainter p(&img);
            inf.ImprimirPlanaInforme(1, &p, nullptr);
        }
        const QRect t = Tinta(img);
        const std::string nom = std::to_string(int(c.rot)) + "/" + std::to_string(int(c.al));
        ASSERT_FALSE(t.isEmpty()) << nom;
        // Turned text: long along the turned baseline.
        if (c.rot == tLLr180) EXPECT_GT(t.width(), t.height()) << nom;
        else EXPECT_GT(t.height(), t.width()) << nom;
        // The frame is widened by 2 pixels on each side, from 37 to 199, to allow for rounding and
        // smoothing.
        EXPECT_TRUE(QRect(ini - 2, ini - 2, fi - ini + 5, fi - ini + 5).contains(t)) << nom << " " << t.x() << "," << t.y() << " " << t.width() << "x" << t.height();
        // Each letter asks for one check. Text turned by 90 degrees and aligned left reads upwards
        // from the lower end, so "lb" expects its ink at the left and bottom edges; aligned right
        // it moves to the top, which is "lt".
        for (const char* k = c.toca; *k; ++k) {
            switch (*k) {
            case 'l': EXPECT_LE(std::abs(t.left() - ini), marge) << nom << " left " << t.left(); break;
            case 'r': EXPECT_LE(std::abs(t.right() - fi), marge) << nom << " right " << t.right(); break;
            case 't': EXPECT_LE(std::abs(t.top() - ini), marge) << nom << " top " << t.top(); break;
            case 'b': EXPECT_LE(std::abs(t.bottom() - fi), marge) << nom << " bottom " << t.bottom(); break;
            case 'x': EXPECT_LE(std::abs(t.center().x() - mig), marge) << nom << " centre x " << t.center().x(); break;
            case 'y': EXPECT_LE(std::abs(t.center().y() - mig), marge) << nom << " centre y " << t.center().y(); break;
            }
        }
        if (c.rot == tLLr90 && c.al == tLLaIzquierda) img.save(QDir::tempPath() + QStringLiteral("/quorva-report-pages-rot90.png"));
    }
}

namespace {
// A rich-text editor that records what letterheads ask of it.
struct EditorProva : tLLEditorRTF {
    bool capcalera = false;
    // Points to a list of the test, which is not owned here; the editor itself belongs to the
    // rich-text item it is given to.
    QStringList *rebut;
    explicit EditorProva(bool c, QStringList* r) : capcalera(c), rebut(r) {}
    bool TeMembrete() const override { return capcalera; }
    bool CopiaPaginaACapcalera(const QByteArray& text, tLLRTFRangoPaginasMembrete rang) override {
        // Stands for a page whose text cannot be read. The caller has to catch this and go on with
        // the page after it.
        if (text == "trencat") throw std::runtime_error("no RTF");
        *rebut << QString::fromLatin1(text) + u'@' + QString::number(int(rang));
        return true;
    }
};
}  // namespace

TEST(ReportFile, RichTextLetterheadsGoIntoPagesThatHaveAHeader) {
    // The letterhead: a merge part of three pages, one of which cannot be read.
    tLLDocument membret;
    auto* fm = membret.Crea<tLLFusionRTF>();
    // The page that fails is placed in the middle, so a run of letterheads that stopped there
    // would miss the last one.
    const std::pair<const char*, tLLRTFRangoPaginasMembrete> pagines[] = {
        {"{\\rtf1 primera}", tLLRTFRPM_1}, {"trencat", tLLRTFRPM_Todas}, {"{\\rtf1 resta}", tLLRTFRPM_2_N}};
    for (const auto& [text, rang] : pagines) {
        auto* r = fm->Crea<tLLRTF>();
        r->Texto = text;
        r->RangoPaginasMembrete = rang;
    }
    const QByteArray textMembret = GravaDocumentLlistat(membret);

    tLLDocument doc;
    auto* fusio = doc.Crea<tLLFusionRTF>();
    QStringList ambCapcalera, senseCapcalera;
    // The item takes over the editor, and the list stays with the test, so what the editor
    // received can still be read after the letterheads have been applied.
    fusio->Crea<tLLRTF>()->RTF = std::make_unique<EditorProva>(true, &ambCapcalera);
    fusio->Crea<tLLRTF>()->RTF = std::make_unique<EditorProva>(false, &senseCapcalera);
    fusio->Crea<tLLRTF>();  // no editor: nothing to put a header into
    AplicaMembretesDocument(doc, nullptr, &textMembret);
    // The two readable pages arrive in order with their page range after the @, and the failed one
    // leaves no trace. The editor without a header is not sent anything at all.
    EXPECT_EQ(ambCapcalera, (QStringList{QStringLiteral("{\\rtf1 primera}@1"), QStringLiteral("{\\rtf1 resta}@2")}));
    EXPECT_TRUE(senseCapcalera.isEmpty());

    // A letterhead whose first part is not a merge part adds nothing.
    tLLDocument altre;
    altre.Crea<tLLInforme>();
    altre.Crea<tLLFusionRTF>()->Crea<tLLRTF>()->Texto = "{\\rtf1 x}";
    ambCapcalera.clear();
    // The letterhead's text is applied to one editor directly. Its merge part is second after a
    // report, and since just the first part is looked at, its page is not used.
    AplicaMembreteRTF(*static_cast<tLLRTF*>(fusio->Components(0))->RTF, GravaDocumentLlistat(altre));
    EXPECT_TRUE(ambCapcalera.isEmpty());
}

// Paints one page and follows how the program is asked whether a printed value has a preview, and
// where the accepted values are noted on the page.
TEST(ReportRun, PreviewHintsListWhereValuesWithAPreviewWereDrawn) {
    Vendes v;
    QStringList crides;
    HookInstallat<tLLFuncioHintAPreviewText> hook(FuncioHintAPreviewText, [&](const QString& text, const QVariant& valor, tLLAvaluador&,
                                                                                 QVariant& clau, qint32& taula) {
        // The table number is recorded as it comes in, before it is set below, to show what the
        // run hands over at each call.
        crides << text + u'=' + valor.toString() + u'#' + QString::number(taula);
        if (text == QLatin1String("'falla'")) throw std::runtime_error("hint");
        // Accepts the customer's name and the expression N. The key and the table number are
        // results of the call and count only together with true.
        if (!valor.toString().startsWith(QLatin1String("Bar")) && text != QLatin1String("N")) return false;
        clau = QStringLiteral("K") + valor.toString();
        taula = 12;
        return true;
    });
    tLLDocument doc;
    auto* inf = doc.Crea<tLLInforme>();
    inf->SQL = QStringLiteral("SELECT NOM, IMPORT, N FROM VENDES WHERE N BETWEEN 3 AND 5 ORDER BY N");
    tLLBanda* det = inf->Bandas->fGetBanda(0);
    det->HeightCm = 0.5;
    Formula(det, QStringLiteral("NOM"), tLLtcpCaracter, 0)->WidthCm = 4;
    Formula(det, QStringLiteral("IMPORT"), tLLtcpNumerico, 5)->TipoSuma = tLLTipoSumaFormulaGENERAL;  // sums: no hint
    tLLFormula* clau = Formula(det, QStringLiteral("IMPORT"), tLLtcpNumerico, 8);
    clau->TipoSuma = tLLTipoSumaFormulaGENERAL;
    clau->HintAPreviewFormula = QStringLiteral("N");  // sums, but its hint is keyed by another expression
    Formula(det, QStringLiteral("'falla'"), tLLtcpCaracter, 11);
    // Paints the first page onto a picture of A4 size at 100 dots per inch, so that the positions
    // noted can be worked out in pixels. It returns nothing, as the ASSERT inside it requires.
    auto pagina = [&](tLLTipusDestiImpressio desti) {
        ASSERT_TRUE(inf->InicialitzaImprimirInforme(&v.lc.Connection(), tZ72Opcions(), desti, nullptr, nullptr, nullptr, nullptr));
        QImage img(827, 1169, QImage::Format_RGB32);
        img.setDotsPerMeterX(3937);
        img.setDotsPerMeterY(3937);
        img.fill(Qt::white);
        QPainter p(&img);
        inf->ImprimirPlanaInforme(1, &p, nullptr);
    };
    pagina(tLLTDIPreview);
    // Each item starts with table -1 and later gets back the number it was given: N is asked with
    // -1 on the first record although the name has already received 12. The item whose hook threw
    // is not asked again, and the first IMPORT, a sum without a hint formula, is not asked at all.
    EXPECT_EQ(crides, (QStringList{QStringLiteral("NOM=Bar, Pepe#-1"), QStringLiteral("N=3#-1"), QStringLiteral("'falla'=falla#-1"),
                                   QStringLiteral("NOM=Bar, Pepe#12"), QStringLiteral("N=4#12"), QStringLiteral("NOM=Bar, Pepe#12"),
                                   QStringLiteral("N=5#12")}))
        << crides.join(u'\n').toStdString();
    ASSERT_TRUE(doc.cLlistaCamps && doc.vLlistaCamps);
    const tLLDocument::tLLLlistesCamps& l = *doc.cLlistaCamps;
    // Two items accepted on each of three records make six entries, in the order of drawing, so
    // entry 2 is the name on the second row.
    ASSERT_EQ(l.Count(), 6);
    EXPECT_EQ(l.Clau, (QStringList{QStringLiteral("KBar, Pepe"), QStringLiteral("K3"), QStringLiteral("KBar, Pepe"), QStringLiteral("K4"),
                                   QStringLiteral("KBar, Pepe"), QStringLiteral("K5")}));
    EXPECT_EQ(l.Taula, (QList<int>{12, 12, 12, 12, 12, 12}));
    // Frames in device pixels of a 100-dpi page: the name from 0 to 4 cm, rows 0.5 cm apart.
    EXPECT_NEAR(l.ValorsLeft[0], 0, 1);
    // 4 cm at 39.37 pixels per centimetre is 157.5, and the 8 cm at which the second entry starts
    // is 315. Half a centimetre is 19.7, the height of an item and the distance between rows.
    EXPECT_NEAR(l.ValorsRight[0], 157.5, 1);
    EXPECT_NEAR(l.ValorsTop[2] - l.ValorsTop[0], 19.7, 1);
    EXPECT_NEAR(l.ValorsLeft[1], 315, 1);
    EXPECT_NEAR(l.ValorsBottom[0] - l.ValorsTop[0], 19.7, 1);  // the item's default height, 0.5 cm
    // A new page starts its lists again; the one-page preview registers no hints.
    pagina(tLLTDIPreview);
    // Painting the page again still leaves six entries, not twelve, so the lists hold the places
    // of the page last painted.
    EXPECT_EQ(doc.cLlistaCamps->Count(), 6);
    crides.clear();
    pagina(tLLTDIPreview1SolaFulla);
    EXPECT_TRUE(crides.isEmpty());
    // The lists are emptied for this page too but nothing is put into them, so no places of the
    // earlier page remain.
    EXPECT_EQ(doc.cLlistaCamps->Count(), 0);
}
