// What the five two-line buttons of the document window do, as tables without a window: the
// action of each button by position, side, kind and state, with the caption the bar gives the
// button there; the line attribute cycle, the party's numbered discounts, the posted mark, the
// size-and-colour grid's options and answers. The lines on the clipboard: the writer of the
// window's own format, the strict readers of the three formats (hostile, truncated, reordered,
// oversized payloads refused whole), the conversions of work-order and consumption lines, the
// VAT key of pasted lines and the three-VAT-types rule of the paste. Then, on every engine, the
// posted mark's bound update and an occasional party made a customer in one transaction.
#include "EmpresaProva.h"
#include "KD.Defs.DretsAcces.h"
#include "KD.Operacions.Vendes.Accions.h"
#include "KD.Operacions.Vendes.Botons.h"
#include "KD.Operacions.Vendes.Portaretalls.h"
#include "Z72.Defs.DretsAcces.h"

#include <QDataStream>
#include <QIODevice>
#include <gtest/gtest.h>

using namespace kdvecl;
using empresaprova::EmpresaProva;

namespace {

using A = tKDAccio2Lin;

// One row of the table: the state around a button and the action expected there. The four flags at
// the end have defaults, so a row names them only when they decide the result. They are
// positional, which is why the row with a small footer spells out three false values before it
// reaches peuGran.
struct CasBoto {
    char boto;
    tPosicio posicio;
    tEstatCompraVenda costat;
    tTipusDocument tipus;
    tKDVECLEstat estat;
    A accio;
    int text;  // the caption the bar gives the button there (0: not checked)
    bool ocasional = false, preclient = false, tracabilitat = false, peuGran = true;
};

TEST(AccionsBotons2Lin, EachPositionSideAndKindGivesItsAction)
{
    // Rows that differ in a single field show what decides. On the footer of a sales quotation,
    // button A creates a customer if the party is occasional or a preclient, and shows the stock
    // otherwise. On the footer of a sales invoice, button C changes the VAT with the large footer
    // and resizes the footer with the small one.
    const CasBoto casos[] = {
        // A.
        {'A', epGridCodi, eVenda, eComanda, evAlta, A::ValidaLiniaComanda, 0},
        {'A', epImprCobr, eVenda, eFactura, evAlta, A::Anticips, 0},
        {'A', epImprResteCobrAnticips, eCompra, eFactura, evAlta, A::Anticips, 0},
        {'A', epPeu, eVenda, ePressupost, evMostra, A::CreaClient, 39688, true},
        {'A', epPeu, eVenda, ePressupost, evMostra, A::CreaClient, 39688, false, true},
        {'A', epPeu, eVenda, ePressupost, evMostra, A::VistaStock, 39688},  // a customer's quotation
        {'A', epPeu, eVenda, eAlbara, evMostra, A::RepartPartides, 0, false, false, true},
        {'A', epPeu, eVenda, eAlbara, evMostra, A::VistaStock, 39684},
        {'A', epIdentificaCliPro, eVenda, eFactura, evModificant, A::Recalcula, 39228},
        {'A', epIdentificaCliPro, eVenda, ePlantilla, evModificant, A::Recalcula, 39229},
        {'A', epIdentificaCliPro, eVenda, ePlantilla, evBuit, A::GeneraPlantilles, 0},
        {'A', epIdentificaCliPro, eVenda, eFactura, evBuit, A::VistaStock, 39684},
        {'A', epGridCodi, eCompra, eComanda, evAlta, A::VistaStock, 0},
        // B.
        {'B', epIdentificaCliPro, eVenda, eFactura, evBuit, A::Reimpressio, 39674},
        {'B', epIdentificaCliPro, eVenda, eAlbara, evBuit, A::Reimpressio, 39674},
        {'B', epIdentificaCliPro, eVenda, ePressupost, evBuit, A::Cap, 0},
        {'B', epIdentificaCliPro, eCompra, eFactura, evBuit, A::Cap, 0},
        {'B', epGridDte, eVenda, eAlbara, evAlta, A::DescompteNumerat, 39672},
        {'B', epImprCobr, eVenda, eFactura, evAlta, A::OmpleCobrament, 39669},
        {'B', epImprAnticips, eVenda, eFactura, evAlta, A::OmpleAnticips, 39669},
        {'B', epImprResteCobrAnticips, eVenda, eFactura, evAlta, A::OmpleResteCobrament, 39669},
        {'B', epPeu, eVenda, eFactura, evMostra, A::CampsExtra, 39680},
        {'B', epGridQuantitat, eVenda, eFactura, evAlta, A::Cap, 0},
        // C.
        {'C', epIdentificaCliPro, eVenda, eFactura, evBuit, A::CanviTipus, 39665},
        {'C', epGridIVA, eVenda, eFactura, evAlta, A::ModificaIvas, 0},
        {'C', epPeu, eVenda, eFactura, evMostra, A::ModificaIvas, 0},
        {'C', epPeu, eVenda, eFactura, evMostra, A::MidaPeu, 0, false, false, false, false},
        {'C', epPeu, eVenda, eAlbara, evMostra, A::MidaPeu, 39677},
        {'C', epGridPreu, eVenda, eFactura, evAlta, A::IvaPreu, 39678},
        {'C', epImprCobr, eVenda, eFactura, evAlta, A::MidaPeu, 39677},
        {'C', epContrapartida, eCompra, eFactura, evAlta, A::MidaPeu, 39677},
        {'C', epGridCodi, eVenda, eFactura, evAlta, A::Cap, 0},
        // D.
        {'D', epGridDescripcio, eVenda, eFactura, evAlta, A::AtributLinia, 0},
        {'D', epGridQuantitat, eCompra, eFactura, evAlta, A::TallesColors, 39666},
        {'D', epIdentificaCliPro, eVenda, eAlbara, evBuit, A::TractamentAlbarans, 39676},
        {'D', epIdentificaCliPro, eCompra, eAlbara, evBuit, A::Cap, 0},
        {'D', epPeu, eCompra, eFactura, evMostra, A::AjustPeu, 39667},
        {'D', epImprCobr, eCompra, eFactura, evAlta, A::AjustPeu, 39667},
        {'D', epPeu, eVenda, eFactura, evMostra, A::QuePinta, 39668},
        {'D', epGridCodi, eVenda, eComanda, evAlta, A::ImportaComandes, 0},
        {'D', epGridCodi, eCompra, eComanda, evAlta, A::ImportaStockMinim, 39671},
        {'D', epGridCodi, eVenda, eFactura, evAlta, A::Cap, 0},
        // E.
        {'E', epPeu, eVenda, eFactura, evMostra, A::MarcaComptabilitzada, 39675},
        {'E', epPeu, eCompra, eFactura, evMostra, A::MarcaComptabilitzada, 39675},
        {'E', epGridCodi, eVenda, eFactura, evAlta, A::ImportaDocuments, 39670},
        {'E', epGridDescripcio, eVenda, eFactura, evAlta, A::EditorComentari, 0},
        {'E', epPeu, eVenda, ePressupost, evMostra, A::Cap, 39682},
        {'E', epPeu, eVenda, eComanda, evMostra, A::Cap, 0},
    };
    for (const CasBoto& c : casos) {
        // A new context for each row, so no flag of one case leaks into the next.
        tKDContextAccio ctx;
        ctx.Posicio = c.posicio;
        ctx.Costat = c.costat;
        ctx.Tipus = c.tipus;
        ctx.Estat = c.estat;
        ctx.ParticipantOcasional = c.ocasional;
        ctx.Preclient = c.preclient;
        ctx.Tracabilitat = c.tracabilitat;
        ctx.PeuGran = c.peuGran;
        // The message gives the enums as numbers, enough to find the failing row in the table.
        const QString nom = QStringLiteral("%1 pos %2 costat %3 tipus %4")
                                .arg(QChar(QLatin1Char(c.boto)))
                                .arg(int(c.posicio))
                                .arg(int(c.costat))
                                .arg(int(c.tipus));
        EXPECT_EQ(AccioBoto2Lin(c.boto, ctx), c.accio) << nom.toStdString();
        // The action and the caption come from two separate functions with two separate contexts.
        // Checking both on the same row keeps the text on the button in step with what pressing it
        // does.
        if (c.text) {
            tKDContextBotons b;
            b.Posicio = c.posicio;
            b.Costat = c.costat;
            b.Tipus = c.tipus;
            b.Estat = c.estat;
            // The bar asks for more state than the action does. These values are the same for
            // every row, with level 3 answered for any operation, so the caption can vary only
            // with the fields of the row.
            b.E = true;
            b.Supervisor = true;
            b.ModificablePeu = true;
            b.Nivell = [](int) { return 3; };
            b.Preclient = c.preclient;
            // The row's occasional flag enters the bar as EmpresaActiva, while the action's
            // context takes it as ParticipantOcasional.
            b.EmpresaActiva = c.ocasional;
            b.MostraPeuGran = c.peuGran;
            // The letter becomes an index by its distance from 'A': 'C' gives cb2LinA + 2. This
            // holds only while the five buttons are consecutive and in the order A to E in the
            // bar.
            const int n = cb2LinA + (c.boto - 'A');
            EXPECT_EQ(Barra(b)[n].Text, c.text) << nom.toStdString() << " " << Barra(b).Cadena.toStdString();
        }
    }
}

TEST(AccionsBotons2Lin, ButtonEFollowUpFlipsTheProFormaAndGivesThePartyTheFocus)
{
    // One context is changed step by step through the whole test, so each check depends on the
    // assignments above it; moving a line changes what the later ones prove.
    tKDContextAccio c;
    c.Costat = eVenda;
    c.Tipus = ePressupost;
    // On a quotation the pro forma flips from the party's position and from the footer, but not
    // from the code column checked next.
    for (tPosicio p : {epIdentificaCliPro, epPeu}) {
        c.Posicio = p;
        EXPECT_TRUE(CanviaProformaBotoE(c));
    }
    c.Posicio = epGridCodi;
    EXPECT_FALSE(CanviaProformaBotoE(c));
    // The position goes back to the footer, where a quotation did react, so the false answer comes
    // from the kind of document alone.
    c.Tipus = eComanda;
    c.Posicio = epPeu;
    EXPECT_FALSE(SeguimentBotoE(c));
    // The state chooses both numbers of the pair, and the two states share none of them.
    EXPECT_EQ(TextsProforma(true), std::pair(39741, 39794));
    EXPECT_EQ(TextsProforma(false), std::pair(39735, 39790));
    c.Posicio = epIdentificaCliPro;
    // From here on the window is empty and at the party's position. There a delivery note and an
    // invoice give the party the focus, and a quotation does not.
    c.Estat = evBuit;
    for (tTipusDocument t : {eAlbara, eFactura}) {
        c.Tipus = t;
        EXPECT_TRUE(EnfocaClientBotoE(c));
    }
    c.Tipus = ePressupost;
    EXPECT_FALSE(EnfocaClientBotoE(c));
}

TEST(AccionsBotons2Lin, LineAttributeCyclesUnderlineBoldBothAndPlain)
{
    // D four times on a description comes back to plain.
    QString a;
    QStringList vist;
    // Each answer is stored in a and becomes the input of the next call, so the four steps run
    // from the empty text to S, N, X and back to empty.
    for (int i = 0; i < 4; ++i)
        vist << (a = SeguentAtributLinia(a));
    EXPECT_EQ(vist, QStringList({U("S"), U("N"), U("X"), U("")}));
    // A letter outside the cycle goes to plain, so an unexpected stored attribute does not stay
    // stuck on the line.
    EXPECT_EQ(SeguentAtributLinia(U("Z")), U(""));
}

TEST(AccionsBotons2Lin, NumberedDiscountsOfTheParty)
{
    // Answers for the party's fields. Only the customer's third discount and the supplier's second
    // have a value, so 7.5 or 4 can come only from the right table and the right number; any other
    // field gives 0.
    const auto camp = [](const QString& c) { return c == u"C_DTO_MAR3" ? U("7.5") : c == u"P_DTO_MAR2" ? U("4") : U("0"); };
    const struct {
        tEstatCompraVenda costat;
        const char* text;
        const char* esperat;
    } casos[] = {
        {eVenda, "3", "7.5"}, {eVenda, " 3 ", "7.5"}, {eVenda, "12", "12"}, {eVenda, "0", "0"},
        {eVenda, "3,5", "3,5"}, {eCompra, "2", "4"}, {eVenda, "", ""},
    };
    // A single digit such as "3", even with spaces around it, is replaced by the party's discount
    // of that number. "12" comes back as typed: had it been looked up, the answer would be 0.
    // "3,5" is likewise a plain discount, and an empty text stays empty.
    for (const auto& c : casos)
        EXPECT_EQ(DescompteNumerat(c.costat, U(c.text), camp), U(c.esperat)) << c.text;
}

TEST(AccionsBotons2Lin, PostedMarkTogglesAndHasItsOwnClosedRights)
{
    // The toggle has two states, 0 and 1, and each is the successor of the other.
    EXPECT_EQ(SeguentEstatComptabilitzada(0), 1);
    EXPECT_EQ(SeguentEstatComptabilitzada(1), 0);
    EXPECT_EQ(OperacioComptabilitzada(eVenda), 93800);
    EXPECT_EQ(OperacioComptabilitzada(eCompra), 93801);
    // The rights start empty and DefineixAccesKD declares them, so it has to run before any
    // question about an operation.
    tZ72DretsAcces drets;
    DefineixAccesKD(drets);
    for (int op : {93800, 93801}) {
        EXPECT_TRUE(drets.EstaDeclarat(op));
        // Not granted by default; a user's stored rights that never name it do not hold it.
        for (const tfZ72DefinicioAcces& d : drets.DefinicionsAcces())
            if (d.TagID == op) {
                // The default of the declaration itself is checked here, apart from the answer
                // after loading a configuration, which comes next.
                EXPECT_EQ(d.AccesDefecte, AcNingun) << op;
            }
        // Loads an empty stored configuration, as for a user whose rights name neither operation.
        // The posted mark must stay closed, while 39513, just as absent from that text, is fully
        // open at the end: the difference comes from the declarations.
        drets.CarregaConfiguracioDeText(QString(), QString());
        EXPECT_EQ(drets.QuinAccesHiHa(op, true), AcNingun) << op;
    }
    // Under the invoices of each side.
    EXPECT_EQ(drets.QuinAccesHiHa(39513, true), AcTotal);
}

TEST(AccionsBotons2Lin, SizeAndColourGridOptionsAndAnswers)
{
    // The last argument, 3, is the warehouse; the 3 expected in TipoDocumento comes from the kind
    // eAlbara and only happens to be equal. Operacion is 2 for a sale and 1 for a purchase.
    const tZ72Opcions o = OpcionsTallesColors(eVenda, eAlbara, U("CAMISA"), U("Camisa"), 3);
    EXPECT_EQ(o.fBuscaValorOpcio(U("Codigo_Articulo")).toString(), U("CAMISA"));
    EXPECT_EQ(o.fBuscaValorOpcio(U("Operacion")).toInt(), 2);
    EXPECT_EQ(o.fBuscaValorOpcio(U("TipoDocumento")).toInt(), 3);
    EXPECT_EQ(o.fBuscaValorOpcio(U("Almacen")).toInt(), 3);
    EXPECT_EQ(OpcionsTallesColors(eCompra, eFactura, U("X"), U(""), 0).fBuscaValorOpcio(U("Operacion")).toInt(), 1);
    // The answers are numbered pairs, TCn for the article and STn for the quantity, read from 0
    // upwards until a TCn is missing. With 0, 1 and 3 present, two pairs come out and TC3 is not
    // reached.
    tZ72Opcions r;
    r.fPosaValorOpcio(U("TC0"), U("CAMISA M ROJO"));
    r.fPosaValorOpcio(U("ST0"), U("2"));
    r.fPosaValorOpcio(U("TC1"), U("CAMISA S AZUL"));
    r.fPosaValorOpcio(U("ST1"), U("5"));
    r.fPosaValorOpcio(U("TC3"), U("never read: TC2 is missing"));
    const auto p = RespostesTallesColors(r);
    // Fatal on purpose, since the next line indexes the second pair.
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[1], std::pair(U("CAMISA S AZUL"), U("5")));
}

// --- The clipboard ------------------------------------------------------------------------------------

tKDLiniaPortaretalls Linia(const char* codi, const char* iva, const char* import = "10,00")
{
    tKDLiniaPortaretalls l;
    // Gives every property of the sales format an empty value first, so the writer gets a complete
    // line and the assignments below replace just what the tests look at.
    for (const QString& p : PropietatsLinia(tKDFormatLinies::KDVECL))
        l.PosaValor(p, QString());
    l.PosaValor(U("ColCodi"), U(codi));
    l.PosaValor(U("ColDescripcio"), U("Línea ") + U(codi));
    l.PosaValor(U("ColIVA"), U(iva));
    l.PosaValor(U("ColCantidad"), U("2"));
    l.PosaValor(U("ColPreu"), U("5,00"));
    l.PosaValor(U("ColImport"), U(import));
    // The commission and the profit get values, like the amount above, so that the round trip can
    // prove they do not come back; left empty, their loss would go unnoticed.
    l.PosaValor(U("ColImpCom"), U("99"));
    l.PosaValor(U("ColImpBen"), U("99"));
    l.PosaValor(U("ColNumDoc"), U("12"));
    l.PosaValor(U("AtributFontDescripcio"), U("N"));
    return l;
}

// A stream written by hand: the header, then each line as (class, properties as name, tag, value).
struct Flux {
    // Must stay declared before the stream: s keeps a pointer to b, and members are initialised in
    // the order of their declaration. The methods return the object itself, so a test can chain
    // them on a temporary and copy b out at the end of the expression.
    QByteArray b;
    QDataStream s{&b, QIODevice::WriteOnly};
    // The byte order is part of the format, so it is stated here and not left to the stream's
    // default.
    Flux() { s.setByteOrder(QDataStream::BigEndian); }
    // Writes a text as a 32-bit length and then its UTF-8 bytes, with no terminator. The length
    // counts bytes and not characters: "Línea" has five characters but is written with length 6.
    Flux& Text(const QString& t)
    {
        const QByteArray u = t.toUtf8();
        s << quint32(u.size());
        // Raw writing adds nothing of its own; streaming the QByteArray with the operator would
        // put a second length before the bytes.
        s.writeRawData(u.constData(), int(u.size()));
        return *this;
    }
    // Writes the four letters, a 16-bit 1, the format, the root class, an empty text, a 32-bit
    // zero and the number of lines. That number is written as given and not compared with the
    // lines that follow, which lets a case announce three lines and supply one.
    Flux& Capcalera(const char* format, const char* arrel, quint32 linies)
    {
        s.writeRawData("Z72C", 4);
        // The explicit types fix the width on the stream: quint16 takes two bytes where a plain
        // int would take four and shift all that follows.
        s << quint16(1);
        Text(U(format)).Text(U(arrel)).Text(QString());
        s << quint32(0) << linies;
        return *this;
    }
    // Writes the class, an empty text, the number of properties and then the properties in the
    // order received. Names, order and repetitions are not checked, so the refused payloads can be
    // built with it.
    Flux& LiniaText(const char* classe, const QList<std::pair<const char*, QString>>& props)
    {
        Text(U(classe)).Text(QString());
        s << quint32(props.size());
        for (const auto& [nom, valor] : props) {
            Text(U(nom));
            // One byte says how to read the value that follows: 1 is a text, which is the one kind
            // this helper writes. A boolean has tag 2, as the work-order test below shows.
            s << quint8(1);
            Text(valor);
        }
        return *this;
    }
};

TEST(PortaretallsLinies, OwnFormatRoundTripsWithoutTheAmounts)
{
    // The second line has the code "0" and the IVA_DIC marker. The marker must come back as it is,
    // because the reader does not turn it into a VAT key; that happens when the line is pasted.
    const QList<tKDLiniaPortaretalls> linies{Linia("VINO", "1"), Linia("0", "IVA_DIC", "3,00")};
    const QByteArray b = EscriuLiniesKDVECL(linies);
    QString error;
    const auto llegides = LlegeixLinies(tKDFormatLinies::KDVECL, b, &error);
    // Stops the test if the reader refused the block, since the lines below dereference the
    // optional result.
    ASSERT_TRUE(llegides) << error.toStdString();
    ASSERT_EQ(llegides->size(), 2);
    const tKDLiniaPortaretalls& l = llegides->at(0);
    EXPECT_EQ(l.Valor(U("ColCodi")), U("VINO"));
    EXPECT_EQ(l.Valor(U("ColDescripcio")), U("Línea VINO"));
    EXPECT_EQ(l.Valor(U("AtributFontDescripcio")), U("N"));
    EXPECT_EQ(l.Valor(U("ColNumDoc")), U("12"));
    // Amounts, net price, commission and profit are the target's to compute.
    for (const char* p : {"ColImport", "ColImpCom", "ColImpBen", "ColPreuNet"})
        EXPECT_FALSE(l.Valors.contains(U(p))) << p;
    EXPECT_EQ(llegides->at(1).Valor(U("ColIVA")), U("IVA_DIC"));
    // The 30 properties in their order.
    EXPECT_EQ(PropietatsLinia(tKDFormatLinies::KDVECL).size(), 30);
    // The order matters as much as the count: the reader refuses properties that do not follow
    // this list, so moving a name in it changes the format.
    EXPECT_EQ(PropietatsLinia(tKDFormatLinies::KDVECL).first(), U("ColCodi"));
    EXPECT_EQ(PropietatsLinia(tKDFormatLinies::KDVECL).last(), U("ColDescripcioAmb_"));
}

TEST(PortaretallsLinies, HostileAndTruncatedPayloadsAreRefusedWhole)
{
    // A good payload of two lines, used as the base for the cuts and additions below.
    const QByteArray bo = EscriuLiniesKDVECL({Linia("VINO", "1"), Linia("PAN", "2")});
    // The cut at 9 bytes ends inside the length of the format's name, which follows the six bytes
    // of letters and version. The cases over a limit use the constant plus one, so they stay just
    // past the edge if a constant changes. An announced class or property is accepted only from
    // the format's own names, whatever other class exists in the program.
    const struct {
        const char* nom;
        tKDFormatLinies format;
        QByteArray dades;
    } casos[] = {
        {"empty", tKDFormatLinies::KDVECL, QByteArray()},
        {"truncated", tKDFormatLinies::KDVECL, bo.left(bo.size() - 3)},
        {"cut in the header", tKDFormatLinies::KDVECL, bo.left(9)},
        {"bytes after the last line", tKDFormatLinies::KDVECL, bo + QByteArray("x")},
        {"another format's name", tKDFormatLinies::KDOTMF, bo},
        {"not a stream", tKDFormatLinies::KDVECL, QByteArray("ColCodi=VINO\n")},
        {"too many lines", tKDFormatLinies::KDVECL,
         Flux().Capcalera("KDVECL Ver004", "tDadesClipBoardKDVECL", MaxLiniesPortaretalls + 1).b},
        {"line count beyond the data", tKDFormatLinies::KDVECL,
         Flux().Capcalera("KDVECL Ver004", "tDadesClipBoardKDVECL", 3).LiniaText("TDadesClipBoardKDVECLLin", {}).b},
        {"unknown root class", tKDFormatLinies::KDVECL,
         Flux().Capcalera("KDVECL Ver004", "QFileSystemModel", 0).b},
        {"unknown line class", tKDFormatLinies::KDVECL,
         Flux().Capcalera("KDVECL Ver004", "tDadesClipBoardKDVECL", 1).LiniaText("QProcess", {{"ColCodi", U("X")}}).b},
        {"unknown property", tKDFormatLinies::KDVECL,
         Flux().Capcalera("KDVECL Ver004", "tDadesClipBoardKDVECL", 1)
             .LiniaText("TDadesClipBoardKDVECLLin", {{"ColCodi", U("X")}, {"objectName", U("y")}}).b},
        {"properties out of order", tKDFormatLinies::KDVECL,
         Flux().Capcalera("KDVECL Ver004", "tDadesClipBoardKDVECL", 1)
             .LiniaText("TDadesClipBoardKDVECLLin", {{"ColDescripcio", U("X")}, {"ColCodi", U("y")}}).b},
        {"a property twice", tKDFormatLinies::KDVECL,
         Flux().Capcalera("KDVECL Ver004", "tDadesClipBoardKDVECL", 1)
             .LiniaText("TDadesClipBoardKDVECLLin", {{"ColCodi", U("X")}, {"ColCodi", U("y")}}).b},
        {"a text over the limit", tKDFormatLinies::KDVECL,
         Flux().Capcalera("KDVECL Ver004", "tDadesClipBoardKDVECL", 1)
             .LiniaText("TDadesClipBoardKDVECLLin", {{"ColDescripcio", QString(MaxTextPropietat + 1, u'x')}}).b},
        {"a text where a boolean goes", tKDFormatLinies::KDFAIC,
         Flux().Capcalera("KDFAIC Ver003", "TDadesClipBoardKDFAIC", 1)
             .LiniaText("TDadesClipBoardKDFAICLin", {{"ColCodi", U("X")}, {"ColExerAnt", U("S")}}).b},
        {"a huge block", tKDFormatLinies::KDVECL, QByteArray(MaxBytesPortaretalls + 1, 'Z')},
    };
    for (const auto& c : casos) {
        // Declared inside the loop, so that the message of an earlier case cannot pass for the
        // message of this one.
        QString error;
        EXPECT_FALSE(LlegeixLinies(c.format, c.dades, &error)) << c.nom;
        EXPECT_FALSE(error.isEmpty()) << c.nom;
    }
    // A line may leave out properties; what it gives must still be known and in order.
    const QByteArray parcial = Flux()
                                   .Capcalera("KDVECL Ver004", "tDadesClipBoardKDVECL", 1)
                                   .LiniaText("TDadesClipBoardKDVECLLin", {{"ColCodi", U("X")}, {"ColCantidad", U("3")}})
                                   .b;
    // The error argument may be left out when the caller needs only the result.
    const auto l = LlegeixLinies(tKDFormatLinies::KDVECL, parcial);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->at(0).Valor(U("ColCantidad")), U("3"));
    // A property the line did not carry reads as an empty text, so callers need not test for it
    // first.
    EXPECT_EQ(l->at(0).Valor(U("ColPreu")), U(""));
}

TEST(PortaretallsLinies, WorkOrderAndConsumptionLinesBecomeDocumentLines)
{
    // The names are those of the work order, with ColCcodi and ColQuantitat. The properties keep
    // the format's order, as the reader requires, and several carry values that must not reach the
    // document.
    const QByteArray otmf = Flux()
                                .Capcalera("KDOTMF Ver001", "TDadesClipBoardKDOTMF", 1)
                                .LiniaText("TDadesClipBoardKDOTMFLin",
                                           {{"ColCcodi", U("VINO")}, {"ColDescripcio", U("Vino")}, {"ColNumDoc", U("44")},
                                            {"ColFechDoc", U("01/02/26")}, {"ColPartida", U("L1")}, {"ColIVA", U("2")},
                                            {"ColDTO", U("5")}, {"ColQuantitat", U("3")}, {"ColPreu", U("4,00")},
                                            {"ColImport", U("12,00")}, {"ColSeccio", U("1")}})
                                .b;
    QString error;
    const auto o = LlegeixLinies(tKDFormatLinies::KDOTMF, otmf, &error);
    ASSERT_TRUE(o) << error.toStdString();
    // The lines are returned already translated: ColCcodi has become ColCodi and ColQuantitat has
    // become ColCantidad, so the paste works with one set of names for the three formats.
    const tKDLiniaPortaretalls& l = o->at(0);
    EXPECT_EQ(l.Valor(U("ColCodi")), U("VINO"));
    EXPECT_EQ(l.Valor(U("ColCantidad")), U("3"));
    EXPECT_EQ(l.Valor(U("ColPreu")), U("4,00"));
    EXPECT_EQ(l.Valor(U("ColPartida")), U("L1"));
    EXPECT_EQ(l.Valor(U("ColSeccio")), U("1"));
    // No document of origin, VAT key or discount from a work order; no amount from anywhere.
    for (const char* p : {"ColNumDoc", "ColFechDoc", "ColIVA", "ColDTO", "ColImport", "ColRefProveidor"})
        EXPECT_EQ(l.Valor(U(p)), U("")) << p;

    // The consumption format names its price ColPreuUnitari, which must arrive as ColPreu. Its
    // boolean is simply absent, and a line without it is still valid.
    QByteArray faic = Flux()
                          .Capcalera("KDFAIC Ver003", "TDadesClipBoardKDFAIC", 1)
                          .LiniaText("TDadesClipBoardKDFAICLin",
                                     {{"ColCodi", U("PAN")}, {"ColQuantitat", U("7")}, {"ColPreuUnitari", U("1,10")}})
                          .b;
    // The boolean of the format after its texts: ColExerAnt then ColDescripcioAmb_ would follow.
    const auto f = LlegeixLinies(tKDFormatLinies::KDFAIC, faic, &error);
    ASSERT_TRUE(f) << error.toStdString();
    EXPECT_EQ(f->at(0).Valor(U("ColCodi")), U("PAN"));
    EXPECT_EQ(f->at(0).Valor(U("ColCantidad")), U("7"));
    EXPECT_EQ(f->at(0).Valor(U("ColPreu")), U("1,10"));
    EXPECT_EQ(f->at(0).Valor(U("AtributFontDescripcio")), U(""));
}

TEST(PortaretallsLinies, WorkOrderLinesWrittenByTheWriterReadBackStrictly)
{
    // Filled with the work order's own names, since the writer takes the lines before any
    // translation. Properties not set here are left to the writer.
    tKDLiniaPortaretalls a;
    a.PosaValor(U("ColCcodi"), U("HORA"));
    a.PosaValor(U("ColDescripcio"), U("Hora de taller"));
    a.PosaValor(U("ColQuantitat"), U("2"));
    a.PosaValor(U("ColPreu"), U("30,00"));
    a.PosaValor(U("ColImport"), U("999,00"));  // a forged amount: never read
    a.PosaValor(U("ColIVA"), IvaDefecteConcepte);
    tKDLiniaPortaretalls b;
    b.PosaValor(U("ColCcodi"), U("0"));
    // In memory the boolean is the text "S"; the writer turns it into a real boolean on the
    // stream, which the end of this test checks byte by byte.
    b.PosaValor(U("ColExerAnt"), U("S"));
    const QByteArray dades = EscriuLiniesKDOTMF({a, b});
    QString error;
    const auto llegides = LlegeixLinies(tKDFormatLinies::KDOTMF, dades, &error);
    ASSERT_TRUE(llegides) << error.toStdString();
    ASSERT_EQ(llegides->size(), 2);
    EXPECT_EQ(llegides->at(0).Valor(U("ColCodi")), U("HORA"));
    EXPECT_EQ(llegides->at(0).Valor(U("ColCantidad")), U("2"));
    EXPECT_EQ(llegides->at(0).Valor(U("ColPreu")), U("30,00"));
    // Asked with contains, because Valor gives an empty text both for an empty property and for
    // one that is not there.
    EXPECT_FALSE(llegides->at(0).Valors.contains(U("ColImport")));
    EXPECT_EQ(llegides->at(1).Valor(U("ColCodi")), U("0"));
    // Its own format only, whole: not as another format, not cut short, not with a byte more.
    EXPECT_FALSE(LlegeixLinies(tKDFormatLinies::KDVECL, dades));
    EXPECT_FALSE(LlegeixLinies(tKDFormatLinies::KDOTMF, dades.left(dades.size() - 1)));
    EXPECT_FALSE(LlegeixLinies(tKDFormatLinies::KDOTMF, dades + QByteArray(1, '\0')));
    // The boolean travels as one: a text in its place is refused.
    QByteArray textEnLlocDeBoolea = dades;
    // Finds the tag byte of the boolean: the last ColExerAnt in the block belongs to the second
    // line, and the tag comes right after the ten letters of the name.
    const qsizetype k = textEnLlocDeBoolea.lastIndexOf(QByteArray("ColExerAnt")) + qsizetype(QByteArray("ColExerAnt").size());
    // If the name were not found, lastIndexOf would give -1 and k would be 9, so this check stops
    // the test before a wrong byte is read or changed.
    ASSERT_GT(k, 10);
    EXPECT_EQ(int(textEnLlocDeBoolea.at(k)), 2);
    // Changes the tag from boolean to text and nothing else, so the refusal is due to the type
    // announced for the property.
    textEnLlocDeBoolea[k] = 1;
    EXPECT_FALSE(LlegeixLinies(tKDFormatLinies::KDOTMF, textEnLlocDeBoolea));
    // The 29 properties in the order the work-order window streams them.
    EXPECT_EQ(PropietatsLinia(tKDFormatLinies::KDOTMF).size(), 29);
    // The index counts from zero, so ColIVA is the twenty-first property. Together with the total
    // of 29 it catches a name added or lost before it.
    EXPECT_EQ(PropietatsLinia(tKDFormatLinies::KDOTMF).indexOf(U("ColIVA")), 20);
}

TEST(PortaretallsLinies, VatKeysOfCopiedAndPastedLines)
{
    // A concept line with the document's own key for "0" travels as IVA_DIC.
    EXPECT_EQ(IvaACopiar(U("0"), U("1"), U("1")), U("IVA_DIC"));
    // The arguments are the code, the line's key and the document's key for "0". Both conditions
    // are needed for IVA_DIC: a concept with another key keeps it, and so does an article whose
    // key equals the document's.
    EXPECT_EQ(IvaACopiar(U("0"), U("2"), U("1")), U("2"));
    EXPECT_EQ(IvaACopiar(U("VINO"), U("1"), U("1")), U("1"));
    // The target document's key for a code: 3 for the concept "0" and 2 for any other. Neither is
    // the 1 that most rows bring from the clipboard, so the result shows which side it came from.
    const auto document = [](const QString& c) { return c == u"0" ? U("3") : U("2"); };
    // The flag existeix says whether the code is an article of the target, and canon whether the
    // levy is kept outside the product. The last two rows differ only in canon: with it the key 1
    // of the clipboard stays, without it the code is treated like any article and takes 2.
    const struct {
        const char* codi;
        const char* clau;
        bool existeix, canon;
        const char* esperat;
    } casos[] = {
        {"0", "IVA_DIC", true, false, "3"},       // takes the target's key for "0"
        {"0", "1", true, false, "1"},             // another key stays
        {"VINO", "1", true, false, "2"},          // an article: the target's key
        {"NOEXISTE", "1", false, false, "1"},     // no article: the clipboard's
        {"CANON_DIG", "1", true, true, "1"},      // the levy outside the product keeps its key
        {"CANON_DIG", "1", true, false, "2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(IvaEnganxat(U(c.codi), U(c.clau), c.existeix, c.canon, document), U(c.esperat)) << c.codi;
}

TEST(PortaretallsLinies, AtMostThreeVatTypesInTheDocument)
{
    // Four types into an empty document: the first three met go in, the fourth is refused.
    const QList<tKDFilaEnganxada> files{{true, true, 1}, {true, true, 2}, {false, true, 0}, {true, true, 3},
                                        {true, true, 0}, {true, true, 2}};
    // Types 1 and 2 enter; the third row has its first flag false, so its 0 is not counted; type 3
    // makes three. The fifth row would bring 0 as a fourth type and is refused, and the last one
    // passes because 2 is already in the document. Had the third row counted, type 3 would have
    // been refused.
    EXPECT_EQ(AcceptaFilesEnganxades(files, {}), QList<bool>({true, true, true, true, false, true}));
    // A refused row's new type still counts.
    const QList<tKDFilaEnganxada> invalida{{true, false, 4}, {true, true, 2}, {true, true, 3}};
    // The document already has type 1. The invalid row is refused, but its type 4 is counted, so
    // type 2 is the third and type 3 no longer fits.
    EXPECT_EQ(AcceptaFilesEnganxades(invalida, {1}), QList<bool>({false, true, false}));
    // An invalid row is refused even when it brings no type and the document is empty.
    EXPECT_EQ(AcceptaFilesEnganxades({{false, false, 0}}, {}), QList<bool>({false}));
}

// The five arguments are, in order: on the footer, with a selection, at the code column, on an
// empty row, with the editor shown.
TEST(PortaretallsLinies, InsertCopiesOrPastes)
{
    // The footer, a selection, or a non-empty row at the code column copy (all lines); an empty
    // row at the code column with the editor shown pastes.
    EXPECT_EQ(AccioInsert(true, false, false, false, false), tKDAccioInsert::Copia);
    // A selection copies even on an empty row, so it is considered before the row.
    EXPECT_EQ(AccioInsert(false, true, false, true, false), tKDAccioInsert::Copia);
    EXPECT_EQ(AccioInsert(false, false, true, false, true), tKDAccioInsert::Copia);
    EXPECT_EQ(AccioInsert(false, false, true, true, true), tKDAccioInsert::Enganxa);
    // On an empty row both the code column and the visible editor are needed to paste; without
    // either of them the key does nothing, as these last two checks show.
    EXPECT_EQ(AccioInsert(false, false, true, true, false), tKDAccioInsert::Cap);
    EXPECT_EQ(AccioInsert(false, false, false, true, true), tKDAccioInsert::Cap);
}

// --- On every engine ----------------------------------------------------------------------------------

class AccionsBotonsBD : public EmpresaProva {
protected:
    // Stores customer 7 and one sales invoice, A 5, for the tests that write to the company.
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Comes before the customer, whose row names salesman 0 in C_NUM_VEN.
        CreaVenedorZero();
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN,C_FOR_PAGO,C_SIS_FACT) VALUES (7,'BAR',0,'0103001',0)"));
        // F_STATUS starts at 1, so the first write of 0 in the test is a real change. The date is
        // bound as a value, which keeps the date syntax of each engine out of the statement.
        Executa(U("INSERT INTO KDFAC (F_CANAL,F_SERIE,F_NUM_FAC,F_FECH_FAC,F_FECH_FCO,F_NUM_CLI,F_NOM_CLPR,F_TOTAL,"
                  "F_PEN_COBR,F_IMP_IMPA,F_FOR_PAGO,F_REM_BCO,F_DIAPAGOA,F_DIAPAGOB,F_B_IMPO1,F_STATUS) VALUES "
                  "('C','A',5,:d,:d,7,'BAR',12.1,12.1,0,'0103001',0,0,0,10,1)"),
                {{U("d"), QDate::currentDate()}});
        context.RefrescaValorsTaulaINI();
    }
};

TEST_P(AccionsBotonsBD, PostedMarkIsWrittenBoundAndAMissingInvoiceIsReported)
{
    QString error;
    // Goes from 1 to 0 and back to 1, reading the row after each step: a call that reported
    // success without writing would fail at the first reading.
    ASSERT_TRUE(GravaEstatComptabilitzada(context, eVenda, U("A"), 5, 0, error)) << error.toStdString();
    EXPECT_EQ(Valor(U("SELECT F_STATUS FROM KDFAC WHERE F_CANAL='C' AND F_SERIE='A' AND F_NUM_FAC=5")).toInt(), 0);
    ASSERT_TRUE(GravaEstatComptabilitzada(context, eVenda, U("A"), 5, 1, error));
    // The number alone is enough to find the row, because the fixture stores a single invoice.
    EXPECT_EQ(Valor(U("SELECT F_STATUS FROM KDFAC WHERE F_NUM_FAC=5")).toInt(), 1);
    // The series travels as a value: a quote in it is no statement.
    EXPECT_FALSE(GravaEstatComptabilitzada(context, eVenda, U("A' OR ''='"), 5, 0, error));
    EXPECT_FALSE(error.isEmpty());
    // The mark must still be 1. Had the quote closed the text, the added condition would have been
    // true for this row and the 0 would have been written.
    EXPECT_EQ(Valor(U("SELECT F_STATUS FROM KDFAC WHERE F_NUM_FAC=5")).toInt(), 1);
    // The purchase side's invoice 5 does not exist.
    EXPECT_FALSE(GravaEstatComptabilitzada(context, eCompra, U("A"), 5, 0, error));
}

TEST_P(AccionsBotonsBD, AnOccasionalPartyBecomesACustomerOrNothingChanges)
{
    // The data typed for an occasional party, as the conversion receives it; no customer number is
    // given, since the conversion assigns it.
    tKDDadesPreclient d;
    d.nom = U("CASA PEPE");
    d.domicili = U("MAYOR 1");
    d.localitat = U("SORIA");
    d.nif = U("12345678Z");
    const QString compta = U("SELECT COUNT(*) FROM KDCLI");
    // The number of customers before any attempt. It is compared after each stop and once more at
    // the end, so the test does not depend on how many the fixture stores.
    const int abans = Valor(compta).toInt();
    int client = 0;
    // Stopped before the customer is stored, or before the commit: no customer.
    for (tKDPasConversio pas : {tKDPasConversio::NumeroClient, tKDPasConversio::Transaccio}) {
        // The callback is asked at each step and its false stops the conversion there. The
        // function then returns the step at which it stopped, so the result is compared with the
        // same pas that was refused.
        EXPECT_EQ(CreaClientOcasional(d, client, [pas](tKDPasConversio p) { return p != pas; }), pas);
        // The number is -1 after a stop, so a caller cannot take a leftover number for a new
        // customer.
        EXPECT_EQ(client, -1);
        EXPECT_EQ(Valor(compta).toInt(), abans);
        // No transaction may remain open after a stop; the next attempt, on the same connection,
        // starts its own.
        EXPECT_FALSE(Empresa().InTransaction());
    }
    // Without a callback nothing interrupts the conversion, and Cap means that no step stopped it.
    ASSERT_EQ(CreaClientOcasional(d, client), tKDPasConversio::Cap);
    ASSERT_GT(client, 0);
    EXPECT_EQ(Valor(U("SELECT C_EMPRESA FROM KDCLI WHERE C_NUMERO=:n"), {{U("n"), client}}).toString().trimmed(),
              U("CASA PEPE"));
    // Exactly one more than at the start: the two stopped attempts left no row behind.
    EXPECT_EQ(Valor(compta).toInt(), abans + 1);
}

// --- Consumption lines --------------------------------------------------------------------------------

tKDContextConsum ContextConsum(bool compteZero = false, bool negatiu = false)
{
    tKDContextConsum c;
    // Chooses the phase of the converted lines: "1" when true and "0" when false.
    c.CompteZero = compteZero;
    // The converted lines take this salesman, whatever the copied line says about its own.
    c.Venedor = U("7");
    c.Tancat = false;
    // A fixed year, not the current one, so that the dates written in the tests stay on the same
    // side of it whenever they run.
    c.Exercici = 2026;
    // When true, lines are marked as of the previous year even if their date falls in this one.
    c.NumeroNegatiu = negatiu;
    return c;
}

TEST(PortaretallsConsums, OwnWriterRoundTripsEveryPropertyButTheAmount)
{
    // Each property gets a text made from its own name, such as "v-ColCodi", so a value that lands
    // in another property is noticed. ColExerAnt is the exception, because a boolean can only
    // travel as S or N.
    tKDLiniaPortaretalls a;
    for (const QString& p : PropietatsLinia(tKDFormatLinies::KDFAIC))
        a.PosaValor(p, p == u"ColExerAnt" ? U("N") : U("v-") + p);
    a.PosaValor(U("ColDescripcio"), U("HARINA DE TRIGO INTEGRAL PARA PAN DE MOLDE 1KG"));  // whole, past 30
    tKDLiniaPortaretalls b;
    b.PosaValor(U("ColCodi"), U("0"));
    b.PosaValor(U("ColExerAnt"), U("S"));
    const QByteArray dades = EscriuLiniesKDFAIC({a, b});
    QString error;
    // The lines are already in the consumption format, so the context must not alter them: the
    // salesman stays "v-ColVenedor" and does not become the context's 7.
    const auto llegides = LlegeixLiniesConsum(tKDFormatLinies::KDFAIC, dades, ContextConsum(), &error);
    ASSERT_TRUE(llegides) << error.toStdString();
    ASSERT_EQ(llegides->size(), 2);
    // Walks the whole list of the format, so a property added to it later is checked here without
    // changing the test. Only the amount comes back empty.
    for (const QString& p : PropietatsLinia(tKDFormatLinies::KDFAIC))
        EXPECT_EQ(llegides->at(0).Valor(p), p == u"ColImport" ? QString() : a.Valor(p)) << p.toStdString();
    EXPECT_EQ(llegides->at(1).Valor(U("ColExerAnt")), U("S"));
    EXPECT_EQ(llegides->at(1).Valor(U("ColCodi")), U("0"));
    // The 23 properties in their order, the boolean among them; the format's own classes.
    EXPECT_EQ(PropietatsLinia(tKDFormatLinies::KDFAIC).size(), 23);
    EXPECT_TRUE(PropietatBooleana(tKDFormatLinies::KDFAIC, U("ColExerAnt")));
    EXPECT_EQ(ClasseArrel(tKDFormatLinies::KDFAIC), U("TDadesClipBoardKDFAIC"));
    EXPECT_EQ(ClasseLinia(tKDFormatLinies::KDFAIC), U("TDadesClipBoardKDFAICLin"));
    // The comparison includes the order: the window's own format goes first, then the sales one
    // and the work order's.
    EXPECT_EQ(FormatsEnganxarConsum(),
              (QList<tKDFormatLinies>{tKDFormatLinies::KDFAIC, tKDFormatLinies::KDVECL, tKDFormatLinies::KDOTMF}));
}

TEST(PortaretallsConsums, SalesAndWorkOrderLinesBecomeConsumptionLines)
{
    // The first line carries values that must be translated, dropped or replaced. The second has
    // just a code and a date: 20/12/25 is read as 2025, a year before the context's 2026, which
    // gives it ColExerAnt "S".
    const QByteArray vecl = Flux()
                                .Capcalera("KDVECL Ver004", "tDadesClipBoardKDVECL", 2)
                                .LiniaText("TDadesClipBoardKDVECLLin",
                                           {{"ColCodi", U("HARINA")}, {"ColDescripcio", U("Harina")},
                                            {"ColRefProveidor", U("R-1")}, {"ColIVA", U("2")}, {"ColDTO", U("5")},
                                            {"ColCantidad", U("3")}, {"ColPreu", U("1,25")}, {"ColImport", U("999,00")},
                                            {"ColSeccio", U("4")}, {"ColFechDoc", U("10/03/2026")},
                                            {"ColPartida", U("L7")}, {"ColDescripcioAmb_", U("S")}})
                                .LiniaText("TDadesClipBoardKDVECLLin",
                                           {{"ColCodi", U("SAL")}, {"ColFechDoc", U("20/12/25")}})
                                .b;
    QString error;
    const auto v = LlegeixLiniesConsum(tKDFormatLinies::KDVECL, vecl, ContextConsum(), &error);
    ASSERT_TRUE(v) << error.toStdString();
    ASSERT_EQ(v->size(), 2);
    const tKDLiniaPortaretalls& l = v->at(0);
    // Three of these values are not in the copied line but come from the context: phase 0,
    // salesman 7 and the 0 of an open consumption. ColExerAnt is N because the date's year is the
    // context's. The 999,00 must not appear as the amount.
    const struct {
        const char* propietat;
        const char* valor;
    } esperat[] = {{"ColData", "10/03/2026"}, {"ColCodi", "HARINA"},   {"ColDescripcio", "Harina"},
                   {"ColRefProv", "R-1"},     {"ColPartida", "L7"},    {"ColFase", "0"},
                   {"ColQuantitat", "3"},     {"ColPreuUnitari", "1,25"}, {"ColImport", ""},
                   {"ColSeccio", "4"},        {"ColVenedor", "7"},     {"ColConsumObertoTancat", "0"},
                   {"ColExerAnt", "N"},       {"ColDescripcioAmb_", "S"}};
    for (const auto& e : esperat)
        EXPECT_EQ(l.Valor(U(e.propietat)), U(e.valor)) << e.propietat;
    // No VAT key or discount of the sales line travels.
    EXPECT_FALSE(l.Valors.contains(U("ColIVA")));
    EXPECT_FALSE(l.Valors.contains(U("ColDTO")));
    // A line of the year before moves no stock.
    EXPECT_EQ(v->at(1).Valor(U("ColExerAnt")), U("S"));

    // Brings its own salesman, 99, and a date within the context's year, so the checks below can
    // tell the context's rules from the line's data.
    const QByteArray otmf = Flux()
                                .Capcalera("KDOTMF Ver001", "TDadesClipBoardKDOTMF", 1)
                                .LiniaText("TDadesClipBoardKDOTMFLin",
                                           {{"ColCcodi", U("TORNILLO")}, {"ColDescripcio", U("Tornillo")},
                                            {"ColFechDoc", U("01/02/26")}, {"ColQuantitat", U("12")},
                                            {"ColPreu", U("0,10")}, {"ColImport", U("5,00")}, {"ColVenedor", U("99")}})
                                .b;
    // Into an internal consumption (phase 1) of a document that moves no stock.
    const auto o = LlegeixLiniesConsum(tKDFormatLinies::KDOTMF, otmf, ContextConsum(true, true), &error);
    ASSERT_TRUE(o) << error.toStdString();
    EXPECT_EQ(o->at(0).Valor(U("ColCodi")), U("TORNILLO"));
    EXPECT_EQ(o->at(0).Valor(U("ColQuantitat")), U("12"));
    EXPECT_EQ(o->at(0).Valor(U("ColPreuUnitari")), U("0,10"));
    EXPECT_EQ(o->at(0).Valor(U("ColFase")), U("1"));
    EXPECT_EQ(o->at(0).Valor(U("ColVenedor")), U("7"));  // the account's salesman, not the line's
    // The date alone, in 2026, would give N; the S is due to the negative number of the document.
    EXPECT_EQ(o->at(0).Valor(U("ColExerAnt")), U("S"));
    EXPECT_EQ(o->at(0).Valor(U("ColImport")), U(""));
    // A year of two digits counts from 2000, so 26 is 2026, and one of four digits is taken as it
    // is. A text that is no date gives no year, not a zero.
    EXPECT_EQ(AnyLiniaPortaretalls(U("01/02/26")), 2026);
    EXPECT_EQ(AnyLiniaPortaretalls(U("31/12/2025")), 2025);
    EXPECT_FALSE(AnyLiniaPortaretalls(U("ayer")));
}

TEST(PortaretallsConsums, HostilePayloadsAreRefusedWhole)
{
    // A payload of this window's own format, cut by one byte or extended by one in the first two
    // cases.
    const QByteArray bo = EscriuLiniesKDFAIC({Linia("VINO", "1")});
    const struct {
        const char* nom;
        tKDFormatLinies format;
        QByteArray dades;
    } casos[] = {
        {"truncated", tKDFormatLinies::KDFAIC, bo.left(bo.size() - 1)},
        {"bytes after the last line", tKDFormatLinies::KDFAIC, bo + QByteArray(1, '\0')},
        {"the old root class", tKDFormatLinies::KDFAIC,
         Flux().Capcalera("KDFAIC Ver003", "tDadesClipBoardKDFAIC", 0).b},
        {"a sales payload under the consumption name", tKDFormatLinies::KDFAIC,
         EscriuLiniesKDVECL({Linia("VINO", "1")})},
        {"a boolean out of range", tKDFormatLinies::KDFAIC, [] {
             // Starts from a valid block and changes one byte, so nothing but the boolean's value
             // can cause the refusal.
             QByteArray b = EscriuLiniesKDFAIC({Linia("VINO", "1")});
             // The name ColExerAnt has ten letters, so k is the position of the tag and k + 1 that
             // of the value, where 7 is neither false nor true.
             const qsizetype k = b.lastIndexOf(QByteArray("ColExerAnt")) + 10;
             b[k + 1] = char(7);  // after the boolean tag
             return b;
         }()},
        {"an unknown property", tKDFormatLinies::KDOTMF,
         Flux().Capcalera("KDOTMF Ver001", "TDadesClipBoardKDOTMF", 1)
             .LiniaText("TDadesClipBoardKDOTMFLin", {{"ColCcodi", U("X")}, {"parent", U("y")}}).b},
        {"manufacturing lines", tKDFormatLinies::KDFAGO, EscriuLiniesKDFAGO({})},
        {"a huge block", tKDFormatLinies::KDVECL, QByteArray(MaxBytesPortaretalls + 1, 'Z')},
    };
    // The manufacturing block has no lines at all and is still refused: its format is not one of
    // the three that a consumption accepts, so the format is enough to reject it.
    for (const auto& c : casos) {
        QString error;
        EXPECT_FALSE(LlegeixLiniesConsum(c.format, c.dades, ContextConsum(), &error)) << c.nom;
        EXPECT_FALSE(error.isEmpty()) << c.nom;
    }
}

// Runs only the tests of this fixture on the engines; the plain TEST cases above need no company
// and run once.
EMPRESA_PROVA_MOTORS(AccionsBotonsBD);

}  // namespace
