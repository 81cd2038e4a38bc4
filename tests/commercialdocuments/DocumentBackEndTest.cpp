// The sales and purchase document back end on a company of each engine, driven through the
// in-memory form: party and article look-ups, the header and cells of every channel mapped onto
// KDLIN, saving with walk-in lines, continuation lines, the serial-number register and the
// counters, bad input refused with nothing stored, the save as one transaction (a failure
// half-way, a line locked by another workstation, the caller's transaction), and the levy block.
#include "EmpresaProva.h"
#include "KD.Operacions.VECL_B.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QDate>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <thread>

using empresaprova::EmpresaProva;


namespace {

// Columns of the test grid: code, description, quantity, price, VAT type, then the configured
// columns without a field each test asks for: 11 (serial number), 18 (amount in L_ADIC1), 23
// (amount in L_ADIC2).
enum Col { cCodi, cDescrip, cQuant, cPreu, cIva, cSerie, cAdic1 };

// A number read back, whatever type the engine gave it.
double D(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toDouble();
    return v.toString().toDouble();
}

class Documents : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        SetLocalSeparators(u',', u'.');
        CreaVenedorZero();
        Executa("UPDATE KDINI SET I_PRECLI='N', I_NPRECLI=0, I_MULTIALM='N', I_DEC_PREC=2, I_S_CARNIC='N', "
                "I_AZUCAR='N', I_P_VERDE='N', I_PREC_ESP='N', I_N_ALBAR=0, I_N_PEDCLI=0, I_N_PRESUP=0, I_N_PEDIDO=0");
        Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE, V_SER_FAC, V_TIP_COM) VALUES (2, 'ANA', 'B', 3)");
        // The cash customer 0 and section 0, which every company made by the program has.
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (0, 'CONTADO', 0)");
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (0, '')");
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN, C_IMPU_ESP) VALUES (1, 'CLIENTE UNO', 0, 'S')");
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (7, 'PROVEEDOR SIETE')");
        for (const char* a : {"X", "A", "B"})
            Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_TIPO_IVA) VALUES (:c, :d, 1)",
                    {{"c", U(a)}, {"d", U("ARTICULO ") + U(a)}});
        context.RefrescaValorsTaulaINI();
        b = std::make_unique<tKDVECL_B>(context);
        b->SegonsEsperaBloqueig = 1;
        b->ReintentsBloqueig = 1;
        b->ObraTaules();
    }
    void TearDown() override
    {
        b.reset();
        ResetLocalSeparators();
        EmpresaProva::TearDown();
    }

    // A form of channel, number and party, loaded as that document.
    static tKDFormulariMemoria Form(const char* canal, int numero, int party, const char* serie = "A",
                                    const QList<int>& configurades = {11})
    {
        tKDFormulariMemoria f;
        f.PosaValorCarregat(U("L_CANAL"), U(canal));
        f.PosaValorCarregat(U("SERIE"), U(serie));
        f.PosaValorCarregat(U("L_NUM_DOC"), QString::number(numero));
        f.PosaValorCarregat(U("CLI_PCL_PRO"), QString::number(party));
        f.AfegeixColumna({U("L_CODIGO"), 0});
        f.AfegeixColumna({U("L_DESCRIP"), 1});
        f.AfegeixColumna({U("L_CANTIDAD"), 2});
        f.AfegeixColumna({U("L_P_UNIT"), 3});
        f.AfegeixColumna({U("L_TIPO_IVA"), 4});
        for (int c : configurades)
            f.AfegeixColumna({QString(), c});
        return f;
    }
    bool Grava(tKDFormulariMemoria& f, int comptador = 0)
    {
        QString camp;
        tZ72BDError tipus = bdErr_No;
        const bool ok = b->GravaReixa(f, f, camp, tipus, true, comptador);
        if (!ok)
            ultimError = b->MissatgeErrorGrava;
        return ok;
    }
    // The stored lines of a document: line number -> description (continuations marked "~").
    QMap<int, QString> Linies(const char* canal, int numero, const char* serie = "A")
    {
        QMap<int, QString> r;
        dal::Query q(Empresa(), U("SELECT L_LINEA, L_DESCRIP, L_USUARIO FROM KDLIN WHERE L_CANAL=:c AND L_SERIE=:s "
                                  "AND L_NUM_DOC=:n ORDER BY L_LINEA"));
        q.SetParam(U("c"), U(canal));
        q.SetParam(U("s"), U(serie));
        q.SetParam(U("n"), numero);
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        for (; !q.Eof(); q.Next())
            r.insert(q.Value(0).toInt(), (q.Value(2).toString().trimmed() == u"~" ? U("~") : QString()) +
                                             q.Value(1).toString());
        return r;
    }
    QVariant Camp(const char* camp, const char* canal, int numero, int linia)
    {
        return Valor(U("SELECT ") + U(camp) + U(" FROM KDLIN WHERE L_CANAL=:c AND L_NUM_DOC=:n AND L_LINEA=:l"),
                     {{"c", U(canal)}, {"n", numero}, {"l", linia}});
    }
    int Serials() { return Valor(U("SELECT COUNT(*) FROM KDNFA")).toInt(); }

    std::unique_ptr<tKDVECL_B> b;
    QString ultimError;
};

// --- Look-ups -----------------------------------------------------------------------------------

TEST_P(Documents, PartyAgentAndArticleLookUps)
{
    Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (4999, 'CLIENTE', 0)");
    Executa("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA, C_NUM_VEN) VALUES (5000, 'PRECLIENTE', 0)");
    tZ72Opcions r;
    // A negative number is read as its absolute value.
    ASSERT_TRUE(b->SincronitzaCLI_PCL_VEN_PRO(-1, eVenda, QString(), r));
    EXPECT_EQ(r.fBuscaValorOpcio(U("C_EMPRESA")).toString(), U("CLIENTE UNO"));
    EXPECT_EQ(r.fBuscaValorOpcio(U("C_NUMERO")).toInt(), 1);
    EXPECT_EQ(r.fBuscaValorOpcio(U("V_SER_FAC")).toString(), QString());
    // The same customer with another agent is read again: its own agent, the other agent's values.
    ASSERT_TRUE(b->SincronitzaCLI_PCL_VEN_PRO(1, eVenda, U("2"), r));
    EXPECT_EQ(r.fBuscaValorOpcio(U("C_NUM_VEN")).toInt(), 0);
    EXPECT_EQ(r.fBuscaValorOpcio(U("V_SER_FAC")).toString(), U("B"));
    // An agent text is a number, never SQL.
    EXPECT_THROW(b->SincronitzaCLI_PCL_VEN_PRO(1, eVenda, U("0 OR 1=1"), r), tKDErrorDocument);

    // Pre-customers from their first number on.
    Executa("UPDATE KDINI SET I_PRECLI='S', I_NPRECLI=5000");
    context.RefrescaValorsTaulaINI();
    r.Clear();
    ASSERT_TRUE(b->SincronitzaCLI_PCL_VEN_PRO(4999, eVenda, QString(), r));
    EXPECT_EQ(r.fBuscaValorOpcio(U("C_EMPRESA")).toString(), U("CLIENTE"));
    ASSERT_TRUE(b->SincronitzaCLI_PCL_VEN_PRO(5000, eVenda, QString(), r));
    EXPECT_EQ(r.fBuscaValorOpcio(U("C_EMPRESA")).toString(), U("PRECLIENTE"));
    Executa("UPDATE KDINI SET I_NPRECLI=0");
    r.Clear();
    EXPECT_FALSE(b->SincronitzaCLI_PCL_VEN_PRO(5000, eVenda, QString(), r));
    EXPECT_EQ(r.Count(), 0);

    // Suppliers ignore the agent.
    ASSERT_TRUE(b->SincronitzaCLI_PCL_VEN_PRO(7, eCompra, U("99"), r));
    EXPECT_EQ(r.fBuscaValorOpcio(U("P_EMPRESA")).toString(), U("PROVEEDOR SIETE"));
    EXPECT_FALSE(b->SincronitzaCLI_PCL_VEN_PRO(8, eCompra, QString(), r));

    // An unknown agent leaves the record as it was.
    ASSERT_TRUE(b->SincronitzaCLI_PCL_VEN_PRO(1, eVenda, QString(), r));
    const int claus = r.Count();
    EXPECT_FALSE(b->ReSincronitzaVEN(55, r));
    EXPECT_EQ(r.Count(), claus);
    EXPECT_TRUE(b->ReSincronitzaVEN(2, r));
    EXPECT_EQ(r.fBuscaValorOpcio(U("V_TIP_COM")).toInt(), 3);

    // Articles: empty and unknown codes give an empty record.
    tZ72Opcions a;
    EXPECT_FALSE(b->SincronitzaART(QString(), eVenda, 0, a));
    EXPECT_FALSE(b->SincronitzaART(U("NOHAY"), eVenda, 0, a));
    EXPECT_EQ(a.Count(), 0);
    ASSERT_TRUE(b->SincronitzaART(U("X"), eCompra, 7, a));
    EXPECT_EQ(a.fBuscaValorOpcio(U("A_DESCRIP")).toString(), U("ARTICULO X"));

    // A batch binds by position, whatever the parameters are called in the text.
    tZ72Opcions p;
    p.fPosaValorOpcio(U("p0"), U("A"));
    p.fPosaValorOpcio(U("p1"), U("B' OR '1'='1"));
    p.fPosaValorOpcio(U("p2"), U("X"));
    dal::Query q(Empresa());
    b->QueryCacheArt(U("(A_CODIGO=:zeta) OR (A_CODIGO=:alfa) OR (A_CODIGO=:beta)"), p, eVenda, 0, q);
    QStringList codis;
    for (; !q.Eof(); q.Next())
        codis << q.Value(0).toString().trimmed();
    codis.sort();
    EXPECT_EQ(codis, QStringList({U("A"), U("X")}));

    // With special prices a purchase reads the document supplier's reference, the batch still
    // binding its codes by position.
    Executa("UPDATE KDINI SET I_PREC_ESP='S'");
    Executa("UPDATE KDART SET A_REF_PROV='PROPIA'");
    Executa("INSERT INTO KDAPE (Q_CODIGO, Q_NUM_PRO, Q_REF_PROV) VALUES ('X', 7, 'REF-7')");
    context.RefrescaValorsTaulaINI();
    ASSERT_TRUE(b->SincronitzaART(U("X"), eCompra, -7, a));
    EXPECT_EQ(a.fBuscaValorOpcio(U("A_REF_PROV")).toString().trimmed(), U("REF-7"));
    ASSERT_TRUE(b->SincronitzaART(U("X"), eCompra, 8, a));
    EXPECT_EQ(a.fBuscaValorOpcio(U("A_REF_PROV")).toString().trimmed(), U("PROPIA"));
    dal::Query q2(Empresa());
    b->QueryCacheArt(U("(A_CODIGO=:zeta) OR (A_CODIGO=:alfa)"), p, eCompra, 7, q2);
    int files = 0;
    for (; !q2.Eof(); q2.Next())
        ++files;
    EXPECT_EQ(files, 1);
}

// --- Header and cells by channel ---------------------------------------------------------------

TEST_P(Documents, HeaderAndCellsOfEveryChannelGoIntoTheLines)
{
    struct Cas {
        const char* canal;
        int numero;
        const char* intern;  // internal number editor and value, when the channel has one
        int internValor;
        int party;
        int numDoc, numAlb;  // expected L_NUM_DOC, L_NUM_ALB (-1: null)
        int stock;
        const char* partyCamp;
    };
    const Cas casos[] = {
        {"C0", 5, nullptr, 0, 1, 5, -1, 0, "L_NUM_CLI"},
        {"C1", 12, "NUMEROINTERNCOMANDAVENDA", 900, -1, 900, 12, 3, "L_NUM_CLI"},
        {"C2", 118, nullptr, 0, 1, 118, 118, 1, "L_NUM_CLI"},
        {"C3", 40, nullptr, 0, 1, 40, -1, 1, "L_NUM_CLI"},
        {"P1", 3, nullptr, 0, 7, 3, -1, 2, "L_NUM_PRO"},
        {"P2", 5, "NUMEROINTERNALBARACOMPRA", 77, 7, 77, 5, 1, "L_NUM_PRO"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.canal);
        tKDFormulariMemoria f = Form(c.canal, c.numero, c.party);
        if (c.intern)
            f.PosaValorCarregat(U(c.intern), QString::number(c.internValor));
        f.PosaValorCarregat(U("FECH_ENT"), U("15/03/2026"));
        f.AfegeixFila({U("X"), U("ARTICULO X"), U("2"), U("1,5"), U("1"), U("ABCDEFGHIJKLMNOP")});
        ASSERT_TRUE(Grava(f)) << ultimError.toStdString();
        EXPECT_EQ(Camp("L_NUM_ALB", c.canal, c.numDoc, 1).isNull() ? -1 : Camp("L_NUM_ALB", c.canal, c.numDoc, 1).toInt(),
                  c.numAlb);
        EXPECT_EQ(Camp("L_ST_STOCK", c.canal, c.numDoc, 1).toInt(), c.stock);
        EXPECT_EQ(Camp(c.partyCamp, c.canal, c.numDoc, 1).toInt(), std::abs(c.party));
        EXPECT_EQ(Camp("L_SERIE", c.canal, c.numDoc, 1).toString().trimmed(), U("A"));
        EXPECT_EQ(Camp("L_USUARIO", c.canal, c.numDoc, 1).toString().trimmed(), context.LUsuari());
        // The delivery date stays for quotations, orders and delivery notes, never for invoices.
        const QVariant ent = Camp("L_FECH_ENT", c.canal, c.numDoc, 1);
        if (U(c.canal) == u"C3" || U(c.canal) == u"P2")
            EXPECT_TRUE(ent.isNull());
        else
            EXPECT_EQ(ent.toDate(), QDate(2026, 3, 15));
        // Column 11 is split over the two variable columns.
        EXPECT_EQ(Camp("L_ADIC1", c.canal, c.numDoc, 1).toString().trimmed(), U("ABCDEFGH"));
        EXPECT_EQ(Camp("L_ADIC2", c.canal, c.numDoc, 1).toString().trimmed(), U("IJKLMNOP"));
        EXPECT_EQ(D(Camp("L_CANTIDAD", c.canal, c.numDoc, 1)), 2.0);
        EXPECT_EQ(D(Camp("L_P_UNIT", c.canal, c.numDoc, 1)), 1.5);
    }

    // A template keeps its key as the year of the delivery date; a blank series is "A".
    tKDFormulariMemoria t = Form("C@", 3, 1, " ", {18});
    t.PosaValorCarregat(U("CLV_PLANTILLA"), U("19"));
    t.AfegeixFila({U("X"), U("ARTICULO X"), U("1"), U("1"), U("1"), U("1.234,5")});
    ASSERT_TRUE(Grava(t)) << ultimError.toStdString();
    EXPECT_EQ(Camp("L_FECH_ENT", "C@", 3, 1).toDate(), QDate(2019, 1, 1));
    EXPECT_EQ(Camp("L_SERIE", "C@", 3, 1).toString().trimmed(), U("A"));
    // An amount typed in the local format is stored with "." as decimal separator.
    EXPECT_EQ(Camp("L_ADIC1", "C@", 3, 1).toString().trimmed(), U("1234.5"));
}

TEST_P(Documents, AnInvoiceLineTakesTheValuesOfItsDeliveryNote)
{
    // The window's per-delivery-note values: found by the line's delivery-note number (column 15);
    // a null value or a line without its note takes the default of the field's kind.
    tKDFormulariMemoria f = Form("C3", 50, 1, "A", {15});
    f.PosaAlbarans({U("ID"), U("L_NUM_ALB"), U("L_DTO_GEN"), U("L_FECH_DOC")},
                   {{{U("L_NUM_ALB"), 7}, {U("L_DTO_GEN"), 5}, {U("L_FECH_DOC"), QDate(2026, 2, 1)}},
                    {{U("L_NUM_ALB"), 8}, {U("L_DTO_GEN"), 10}, {U("L_FECH_DOC"), QVariant()}}});
    f.AfegeixFila({U("X"), U("DEL 7"), U("1"), U("1"), U("1"), U("7")});
    f.AfegeixFila({U("X"), U("DEL 8"), U("1"), U("1"), U("1"), U("8")});
    f.AfegeixFila({U("X"), U("SIN ALBARAN"), U("1"), U("1"), U("1"), U("9")});
    ASSERT_TRUE(Grava(f)) << ultimError.toStdString();
    EXPECT_EQ(D(Camp("L_DTO_GEN", "C3", 50, 1)), 5.0);
    EXPECT_EQ(Camp("L_FECH_DOC", "C3", 50, 1).toDate(), QDate(2026, 2, 1));
    EXPECT_EQ(Camp("L_NUM_ALB", "C3", 50, 2).toInt(), 8);
    EXPECT_EQ(D(Camp("L_DTO_GEN", "C3", 50, 2)), 10.0);
    EXPECT_EQ(Camp("L_FECH_DOC", "C3", 50, 2).toDate(), QDate(2026, 2, 1));
    EXPECT_EQ(D(Camp("L_DTO_GEN", "C3", 50, 3)), 0.0);
}

// --- Saving: walk-in lines, continuations, register, counters ----------------------------------

TEST_P(Documents, WalkInLinesContinuationsSerialNumbersAndCounters)
{
    // A walk-in quotation keeps name, address, town and tax id in lines -4 to -1.
    tKDFormulariMemoria f = Form("C0", 8, 0);
    f.PosaValor(U("EMPRESA"), U("BAR CENTRAL"));
    f.PosaValor(U("DOMICILIO"), U("CALLE MAYOR 1"));
    f.PosaValor(U("LOCALIDAD"), U("LLEIDA"));
    f.PosaValor(U("NIF"), QString());
    const QString setanta = U("DESCRIPCION LARGA DE SETENTA CARACTERES QUE SE PARTE EN DOS LINEAS XXX");
    ASSERT_EQ(setanta.size(), 70);
    f.AfegeixFila({U("X"), U("PRIMERA"), U("1"), U("1"), U("1")});
    f.AfegeixFila({U("A"), setanta.left(60), U("1"), U("1"), U("1")});
    f.AfegeixFila({U("B"), U("TREINTA CARACTERES EXACTOS 123"), U("1"), U("1"), U("1")});
    ASSERT_TRUE(Grava(f)) << ultimError.toStdString();
    const QMap<int, QString> linies = Linies("C0", 8);
    EXPECT_EQ(linies.keys(), QList<int>({-4, -3, -2, -1, 1, 2, 3, 4}));
    EXPECT_EQ(linies.value(-4).trimmed(), U("#BAR CENTRAL"));
    EXPECT_EQ(linies.value(-2).trimmed(), U("#LLEIDA"));
    EXPECT_EQ(linies.value(-1).trimmed(), U("#"));
    EXPECT_EQ(linies.value(2), setanta.left(30));
    EXPECT_EQ(linies.value(3).trimmed(), U("~") + setanta.mid(30, 30).trimmed());
    EXPECT_EQ(linies.value(4).trimmed(), U("TREINTA CARACTERES EXACTOS 123"));
    EXPECT_TRUE(Camp("L_CODIGO", "C0", 8, 3).isNull() || Camp("L_CODIGO", "C0", 8, 3).toString().trimmed().isEmpty());
    EXPECT_EQ(D(Camp("L_CANTIDAD", "C0", 8, 3)), 0.0);

    // A 40-character name fills description and both variable columns.
    f.PosaValor(U("EMPRESA"), QString(40, u'N'));
    ASSERT_TRUE(Grava(f)) << ultimError.toStdString();
    EXPECT_EQ(Camp("L_DESCRIP", "C0", 8, -4).toString(), U("#") + QString(29, u'N'));
    EXPECT_EQ(Camp("L_ADIC1", "C0", 8, -4).toString().trimmed(), QString(8, u'N'));
    EXPECT_EQ(Camp("L_ADIC2", "C0", 8, -4).toString().trimmed(), QString(3, u'N'));

    // With a party, and on a delivery note, there are no negative lines.
    tKDFormulariMemoria p = Form("C0", 9, 1);
    p.PosaValor(U("EMPRESA"), U("BAR CENTRAL"));
    p.AfegeixFila({U("X"), U("UNA"), U("1"), U("1"), U("1")});
    ASSERT_TRUE(Grava(p));
    EXPECT_EQ(Linies("C0", 9).keys(), QList<int>({1}));

    // One empty row: the stored lines go and none is written.
    tKDFormulariMemoria buida = Form("C0", 9, 1);
    buida.AfegeixFila({});
    ASSERT_TRUE(Grava(buida));
    EXPECT_TRUE(Linies("C0", 9).isEmpty());

    // Serial numbers: a purchase adds each pair once (twice is no error), a sale takes it out once.
    Executa("INSERT INTO KDNFA (D_CODIGO, D_NUMFAB) VALUES ('X', 'OLD-9')");
    tKDFormulariMemoria compra = Form("P2", 4, 7);
    compra.PosaValorCarregat(U("NUMEROINTERNALBARACOMPRA"), U("4"));
    compra.AfegeixFila({U("X"), U("X"), U("1"), U("1"), U("1"), U("ABC-1")});
    compra.AfegeixFila({U("X"), U("X"), U("1"), U("1"), U("1"), U("ABC-1")});
    compra.AfegeixFila({U("X"), U("X"), U("1"), U("1"), U("1"), U("OLD-9")});
    ASSERT_TRUE(Grava(compra)) << ultimError.toStdString();
    EXPECT_EQ(Serials(), 2);
    ASSERT_TRUE(Grava(compra)) << ultimError.toStdString();
    EXPECT_EQ(Serials(), 2);
    tKDFormulariMemoria venda = Form("C3", 4, 1);
    venda.AfegeixFila({U("X"), U("X"), U("1"), U("1"), U("1"), U("ABC-1")});
    venda.AfegeixFila({U("X"), U("X"), U("1"), U("1"), U("1"), U("ABC-1")});
    ASSERT_TRUE(Grava(venda)) << ultimError.toStdString();
    EXPECT_EQ(Valor(U("SELECT D_NUMFAB FROM KDNFA")).toString().trimmed(), U("OLD-9"));

    // Counters go up, never down; the all-nines counter restarts.
    struct Comptador {
        const char* canal;
        const char* camp;
        int abans, numero, despres;
    };
    const Comptador comptadors[] = {
        {"C2", "I_N_ALBAR", 120, 118, 120},   {"C2", "I_N_ALBAR", 120, 121, 121},
        {"C1", "I_N_PEDCLI", 999999, 40, 40}, {"C1", "I_N_PEDCLI", 120, 999999, 0},
        {"C0", "I_N_PRESUP", 999999, 5, 5},   {"P1", "I_N_PEDIDO", 3, 4, 4},
        {"C3", "I_N_ALBAR", 50, 60, 50},
    };
    for (const Comptador& c : comptadors) {
        SCOPED_TRACE(std::string(c.canal) + " " + std::to_string(c.numero));
        Executa(U("UPDATE KDINI SET ") + U(c.camp) + U("=:v"), {{"v", c.abans}});
        context.RefrescaValorsTaulaINI();
        b->ActualitzaComptadorsKDINI(U(c.canal), c.numero);
        EXPECT_EQ(Valor(U("SELECT ") + U(c.camp) + U(" FROM KDINI")).toInt(), c.despres);
    }
    // The statement compares, not the cached row: another workstation raised it meanwhile.
    Executa("UPDATE KDINI SET I_N_ALBAR=120");
    context.RefrescaValorsTaulaINI();
    Executa("UPDATE KDINI SET I_N_ALBAR=130");
    b->ActualitzaComptadorsKDINI(U("C2"), 125);
    EXPECT_EQ(Valor(U("SELECT I_N_ALBAR FROM KDINI")).toInt(), 130);
    // Two workstations at once: the other one holds the counter at 140 until it commits; this
    // one, writing 135, waits and leaves the higher number.
    {
        const QStringList parametres = Empresa().Params();
        std::atomic<int> pas{0};
        std::thread altra([&] {
            dal::Connection c;
            c.Params() = parametres;
            if (!c.Open()) {
                pas = -1;
                return;
            }
            dal::Transaction t(c);
            t.Start();
            c.ExecSQL(U("UPDATE KDINI SET I_N_ALBAR=140"), {}, &t);
            pas = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            t.Commit();
            pas = 2;
            c.Close();
        });
        while (pas == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(pas, 1);
        b->SegonsEsperaBloqueig = 5;
        EXPECT_NO_THROW(b->ActualitzaComptadorsKDINI(U("C2"), 135));
        b->SegonsEsperaBloqueig = 1;
        altra.join();
        EXPECT_EQ(Valor(U("SELECT I_N_ALBAR FROM KDINI")).toInt(), 140);
        Executa("UPDATE KDINI SET I_N_ALBAR=130");
    }
    // Saved with its counter: both in the save.
    tKDFormulariMemoria alb = Form("C2", 131, 1);
    alb.AfegeixFila({U("X"), U("X"), U("1"), U("1"), U("1")});
    ASSERT_TRUE(Grava(alb, 131));
    EXPECT_EQ(Valor(U("SELECT I_N_ALBAR FROM KDINI")).toInt(), 131);
}

// --- Bad input and failures leave everything as it was -----------------------------------------

TEST_P(Documents, BadInputIsRefusedNamingLineAndColumnAndNothingIsStored)
{
    tKDFormulariMemoria guardat = Form("C2", 20, 1);
    guardat.AfegeixFila({U("X"), U("ORIGINAL"), U("1"), U("1"), U("1")});
    ASSERT_TRUE(Grava(guardat));

    struct Cas {
        const char* nom;
        int col;
        QString text;
        const char* missatge;  // part of the message
    };
    const Cas casos[] = {
        {"unreadable quantity", cQuant, U("dos"), "Línea 2, columna 3 (L_CANTIDAD)"},
        {"unreadable price", cPreu, U("1,2,3"), "Línea 2, columna 4 (L_P_UNIT)"},
        {"a fourth VAT type", cIva, U("4"), "IVA"},
        {"unreadable levy amount", cAdic1, U("0,1x"), "Línea 2, columna 7"},
        {"description past 60", cDescrip, QString(61, u'D'), "60 caracteres"},
        {"serial number past 16", cSerie, QString(17, u'S'), "Línea 2, columna 6"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        tKDFormulariMemoria f = Form("C2", 20, 1, "A", {11, 18});
        f.AfegeixFila({U("X"), U("NUEVA"), U("1"), U("1"), U("1")});
        f.AfegeixFila({U("A"), U("NUEVA"), U("1"), U("1"), U("1")});
        f.PosaCella(c.col, 1, c.text);
        EXPECT_FALSE(Grava(f));
        EXPECT_TRUE(ultimError.contains(U(c.missatge))) << ultimError.toStdString();
        EXPECT_EQ(Linies("C2", 20).value(1).trimmed(), U("ORIGINAL"));
    }
    // An unreadable delivery date in the header, a walk-in name past 40 characters.
    tKDFormulariMemoria d = Form("C2", 20, 1);
    d.PosaValor(U("FECH_ENT"), U("31/02/2026"));
    d.AfegeixFila({U("X"), U("NUEVA"), U("1"), U("1"), U("1")});
    EXPECT_FALSE(Grava(d));
    EXPECT_TRUE(ultimError.contains(U("FECH_ENT"))) << ultimError.toStdString();
    tKDFormulariMemoria w = Form("C0", 21, 0);
    w.PosaValor(U("EMPRESA"), QString(41, u'N'));
    w.AfegeixFila({U("X"), U("NUEVA"), U("1"), U("1"), U("1")});
    EXPECT_FALSE(Grava(w));
    EXPECT_TRUE(ultimError.contains(U("40 caracteres"))) << ultimError.toStdString();
    EXPECT_TRUE(Linies("C0", 21).isEmpty());
    EXPECT_EQ(Linies("C2", 20).size(), 1);
}

TEST_P(Documents, AFailureHalfWayOrALockedLineLeavesLinesRegisterAndCountersAsBefore)
{
    Executa("INSERT INTO KDNFA (D_CODIGO, D_NUMFAB) VALUES ('X', 'S-1')");
    Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (1, 'CARNES')");
    Executa("UPDATE KDINI SET I_N_ALBAR=10");
    context.RefrescaValorsTaulaINI();
    tKDFormulariMemoria guardat = Form("C2", 11, 1);
    guardat.AfegeixFila({U("X"), U("ORIGINAL"), U("1"), U("1"), U("1")});
    ASSERT_TRUE(Grava(guardat));
    auto sencer = [&] {
        EXPECT_EQ(Linies("C2", 11).size(), 1);
        EXPECT_EQ(Linies("C2", 11).value(1).trimmed(), U("ORIGINAL"));
        EXPECT_EQ(Serials(), 1);
        EXPECT_EQ(Valor(U("SELECT I_N_ALBAR FROM KDINI")).toInt(), 11);
    };
    Executa("UPDATE KDINI SET I_N_ALBAR=11");
    context.RefrescaValorsTaulaINI();

    // The third of four lines cannot be stored (a section that does not exist): the engine refuses
    // it after two lines went in, and the whole save goes back.
    tKDFormulariMemoria f = Form("C2", 11, 1);
    f.AfegeixColumna({U("L_SECCION"), 6});
    for (int i = 0; i < 4; ++i)
        f.AfegeixFila({U("X"), U("NUEVA"), U("1"), U("1"), U("1"), U("S-1"), i == 2 ? U("999") : U("1")});
    EXPECT_FALSE(Grava(f, 12));
    EXPECT_TRUE(ultimError.startsWith(U("Línea 3"))) << ultimError.toStdString();
    EXPECT_EQ(b->MissatgeErrorGrava, ultimError);
    sencer();

    // Another workstation holds a line: the save waits a bounded time, then says so.
    dal::Connection altra;
    altra.Params() = Empresa().Params();
    ASSERT_TRUE(altra.Open()) << altra.LastError().message.toStdString();
    dal::Transaction bloqueig(altra);
    ASSERT_TRUE(bloqueig.Start());
    ASSERT_TRUE(altra.ExecSQL(U("UPDATE KDLIN SET L_DESCRIP='BLOQUEADA' WHERE L_CANAL='C2' AND L_NUM_DOC=11"), {},
                              &bloqueig))
        << altra.LastError().message.toStdString();
    tKDFormulariMemoria g = Form("C2", 11, 1);
    g.AfegeixFila({U("X"), U("NUEVA"), U("1"), U("1"), U("1"), U("S-1")});
    QElapsedTimer rellotge;
    rellotge.start();
    EXPECT_FALSE(Grava(g, 12));
    EXPECT_LT(rellotge.elapsed(), 20000);
    EXPECT_TRUE(ultimError.contains(U("bloqueadas"))) << ultimError.toStdString();
    bloqueig.Rollback();
    altra.Close();
    sencer();

    // Inside the caller's transaction: rolled back by the caller, nothing stays.
    dal::Transaction cridant(Empresa());
    ASSERT_TRUE(cridant.Start());
    b->TransaccioCridant = &cridant;
    ASSERT_TRUE(Grava(g, 12)) << ultimError.toStdString();
    EXPECT_TRUE(cridant.Active());
    cridant.Rollback();
    b->TransaccioCridant = nullptr;
    context.RefrescaValorsTaulaINI();
    sencer();
}

TEST_P(Documents, TheDeletionUsesTheLoadedSeriesAndNumber)
{
    tKDFormulariMemoria deu = Form("C2", 10, 1);
    deu.AfegeixFila({U("X"), U("DIEZ"), U("1"), U("1"), U("1")});
    ASSERT_TRUE(Grava(deu));
    tKDFormulariMemoria onze = Form("C2", 11, 1);
    onze.AfegeixFila({U("X"), U("ONCE"), U("1"), U("1"), U("1")});
    onze.AfegeixFila({U("X"), U("ONCE"), U("1"), U("1"), U("1")});
    ASSERT_TRUE(Grava(onze));

    // Document 10 renumbered as 11 over an existing 11: 11 keeps its lines, 10 stays too.
    deu.PosaValor(U("L_NUM_DOC"), U("11"));
    EXPECT_FALSE(Grava(deu));
    EXPECT_EQ(Linies("C2", 11).size(), 2);
    EXPECT_EQ(Linies("C2", 10).value(1).trimmed(), U("DIEZ"));
    // Renumbered as a free 12: the lines move, and the next save deletes under 12.
    deu.PosaValor(U("L_NUM_DOC"), U("12"));
    ASSERT_TRUE(Grava(deu)) << ultimError.toStdString();
    EXPECT_TRUE(Linies("C2", 10).isEmpty());
    EXPECT_EQ(Linies("C2", 12).value(1).trimmed(), U("DIEZ"));
    ASSERT_TRUE(Grava(deu));
    EXPECT_EQ(Linies("C2", 12).size(), 1);
    // A changed series deletes under the old series only.
    Executa("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_DESCRIP) VALUES ('C2', 'B', 12, 1, 'OTRA')");
    deu.PosaValor(U("SERIE"), U("C"));
    ASSERT_TRUE(Grava(deu));
    EXPECT_TRUE(Linies("C2", 12).isEmpty());
    EXPECT_EQ(Linies("C2", 12, "B").size(), 1);
    EXPECT_EQ(Linies("C2", 12, "C").size(), 1);
    ASSERT_TRUE(b->EsborraoRenombra(deu));
    EXPECT_TRUE(Linies("C2", 12, "C").isEmpty());
}

// --- Levy block ----------------------------------------------------------------------------------

struct LiniaImpost {
    int linia;
    QString codi;
    int iva;
    double quantitat, preu;
};

TEST_P(Documents, TheLevyBlockIsRebuiltAtTheEndOfTheDocument)
{
    Executa("UPDATE KDINI SET I_S_CARNIC='S'");
    context.RefrescaValorsTaulaINI();
    auto bloc = [&](int numero) {
        QList<LiniaImpost> r;
        dal::Query q(Empresa(), U("SELECT L_LINEA, L_CODIGO, L_TIPO_IVA, L_CANTIDAD, L_P_UNIT FROM KDLIN WHERE "
                                  "L_CANAL='C2' AND L_NUM_DOC=:n AND (L_CODIGO='CER' OR L_CODIGO IS NULL OR L_CODIGO='') "
                                  "ORDER BY L_LINEA"));
        q.SetParam(U("n"), numero);
        EXPECT_TRUE(q.Open());
        for (; !q.Eof(); q.Next())
            r.append({q.Value(0).toInt(), q.Value(1).toString().trimmed(), q.Value(2).toInt(),
                      D(q.Value(3)), D(q.Value(4))});
        return r;
    };
    // Two VAT types: a blank line, then one CER line per type; the article is created on the way.
    tKDFormulariMemoria f = Form("C2", 30, 1, "A", {18});
    f.AfegeixFila({U("A"), U("CARNE"), U("10"), U("5"), U("1"), U("0,15")});
    f.AfegeixFila({U("B"), U("EMBUTIDO"), U("4"), U("5"), U("2"), U("0,20")});
    ASSERT_TRUE(Grava(f)) << ultimError.toStdString();
    QList<LiniaImpost> r = bloc(30);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r.at(0).linia, 3);
    EXPECT_EQ(r.at(0).codi, QString());
    EXPECT_EQ(r.at(1).codi, U("CER"));
    EXPECT_EQ(r.at(1).iva, 1);
    EXPECT_DOUBLE_EQ(r.at(1).quantitat, 10);
    EXPECT_DOUBLE_EQ(r.at(1).preu, 0.15);
    EXPECT_EQ(r.at(2).iva, 2);
    EXPECT_DOUBLE_EQ(r.at(2).preu, 0.20);
    EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM KDART WHERE A_CODIGO='CER'")).toInt(), 1);

    // Called again on the unchanged document the block stays where it is.
    tKDVECL_B::GeneraLiniesCERoIBEEoPuntVerdaFitxerSiCal(context, U("C2"), U("A"), 30, true);
    EXPECT_EQ(bloc(30).size(), 3);
    EXPECT_EQ(bloc(30).at(2).linia, 5);

    // One VAT type, 3 at 0,10 and 1 at 0,30: one line of 4 at 0,15.
    tKDFormulariMemoria u = Form("C2", 31, 1, "A", {18});
    u.AfegeixFila({U("A"), U("CARNE"), U("3"), U("5"), U("1"), U("0,10")});
    u.AfegeixFila({U("A"), U("CARNE"), U("1"), U("5"), U("1"), U("0,30")});
    ASSERT_TRUE(Grava(u));
    r = bloc(31);
    ASSERT_EQ(r.size(), 2);
    EXPECT_DOUBLE_EQ(r.at(1).quantitat, 4);
    EXPECT_DOUBLE_EQ(r.at(1).preu, 0.15);

    // A sale and a return that cancel out have no unit price: no levy, no block.
    tKDFormulariMemoria z = Form("C2", 32, 1, "A", {18});
    z.AfegeixFila({U("A"), U("CARNE"), U("1"), U("5"), U("1"), U("0,10")});
    z.AfegeixFila({U("A"), U("DEVOLUCION"), U("-1"), U("5"), U("1"), U("0,30")});
    ASSERT_TRUE(Grava(z)) << ultimError.toStdString();
    EXPECT_TRUE(bloc(32).isEmpty());

    // Levy lines in the middle are left alone; a trailing blank line without levy goes.
    Executa("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_CODIGO, L_DESCRIP, L_CANTIDAD) VALUES "
            "('C2', 'A', 33, 1, 'CER', 'CER VIEJO', 1)");
    Executa("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_CODIGO, L_DESCRIP, L_CANTIDAD) VALUES "
            "('C2', 'A', 33, 2, 'X', 'ARTICULO', 1)");
    Executa("INSERT INTO KDLIN (L_CANAL, L_SERIE, L_NUM_DOC, L_LINEA, L_CODIGO, L_DESCRIP, L_CANTIDAD) VALUES "
            "('C2', 'A', 33, 3, NULL, '', 0)");
    tKDVECL_B::GeneraLiniesCERoIBEEoPuntVerdaFitxerSiCal(context, U("C2"), U("A"), 33, true);
    EXPECT_EQ(Linies("C2", 33).keys(), QList<int>({1, 2}));

    // The levy gone from the document: its whole block goes, blank line included.
    f.BuidaReixa();
    f.AfegeixFila({U("A"), U("CARNE"), U("10"), U("5"), U("1")});
    ASSERT_TRUE(Grava(f));
    EXPECT_EQ(Linies("C2", 30).keys(), QList<int>({1}));

    // Green dot: 12 at 0,05 and 3 at 0,10 make one line of 0,9.
    Executa("UPDATE KDINI SET I_S_CARNIC='N', I_P_VERDE='S'");
    context.RefrescaValorsTaulaINI();
    tKDFormulariMemoria v = Form("C2", 34, 1, "A", {23});
    v.AfegeixFila({U("A"), U("ENVASE"), U("12"), U("1"), U("1"), U("0,05")});
    v.AfegeixFila({U("B"), U("BOTELLA"), U("3"), U("1"), U("1"), U("0,10")});
    ASSERT_TRUE(Grava(v)) << ultimError.toStdString();
    const QMap<int, QString> linies = Linies("C2", 34);
    EXPECT_EQ(linies.keys(), QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(linies.value(4).trimmed(), U("Punto Verde: 0,9"));
    ASSERT_TRUE(Grava(v));
    EXPECT_EQ(Linies("C2", 34).keys(), QList<int>({1, 2, 3, 4}));
}

EMPRESA_PROVA_MOTORS(Documents);

}  // namespace
