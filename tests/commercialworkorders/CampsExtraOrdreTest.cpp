// The work-order store on a company of each engine, beyond the plain save: the user-defined fields
// of the lines (written into every line in the order's own save, carried over when the lines are
// written again, a failure leaving everything as it was), the customer's credit after a delivery,
// and hostile texts and a crowded numbering reaching the engine bound and bounded.
#include "EmpresaProva.h"
#include "KD.Operacions.OrdresTreball.Generacio.h"
#include "KD.Operacions.OrdresTreball_B.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.CampsExtra.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

using empresaprova::EmpresaProva;

namespace {

// Reads an amount written with a decimal point, so the figures in these tests do not depend on the
// regional settings.
Money D(const char* text) { return TextAMonedaAmbPunt(QString::fromLatin1(text)); }

// Fixture with a company ready for work orders: customer 7 with no risk, one article HORA at 30,
// and the store under test in b. The extra fields are not part of SetUp; tests that need them call
// AmbCampsExtra first, which lets one test cover the save without them.
class CampsExtraOrdre : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        // Year, VAT rates and decimals are written before RefrescaValorsTaulaINI below, which
        // loads them into the context; in the other order the context would keep the earlier
        // values.
        Executa("UPDATE KDINI SET I_EJERCIC=2026, I_IVA1=21, I_IVA2=10, I_IVA3=4, I_DEC_PREC=2, I_DEC_CANT=2");
        context.EstableixEmpresaActual(U("2026"), U("0001"));
        context.RefrescaValorsTaulaINI();
        // The user date is fixed to the day the orders carry, so results do not change with the
        // day of the run.
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_RIESGO,C_NUM_VEN,C_TARIFA,C_SER_FAC) "
                "VALUES (7,'TALLERES SOL',0,0,'1','A')");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA,A_P_VENTA1) VALUES ('HORA','HORA DE TALLER',1,30)");
        b = std::make_unique<tKDOTMF_B>(context);
        b->SetConfCol(topc12_DescripcioLlarga, topc1_Cap, topc2_Cap);
    }
    // The lines get a lot (text) and a weight (number).
    void AmbCampsExtra()
    {
        // The models are loaded first, then KDLIN's is looked up and the layout imported into it.
        // The ASSERT macros need a void function and leave only this helper, so a failure here
        // does not by itself stop the calling test.
        CarregaCampsExtraTaules(context);
        const int n = context.QuinaTaulaEs(U("KDLIN"));
        ASSERT_GE(n, 0);
        // A borrowed pointer: the context's table entry keeps ownership.
        tZ72cExtraControls* model = context.Taules[size_t(n)].cExtraControls.get();
        ASSERT_NE(model, nullptr);
        const QByteArray layout =
            "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD>"
            "<defcampo><nombre>LOTE</nombre><tipo>A</tipo><longitud>10</longitud></defcampo>"
            "<defcampo><nombre>PESO</nombre><tipo>N</tipo><longitud>8</longitud><decimales>2</decimales></defcampo>"
            "</estructuraBD><hoja><nombre>Datos de la línea</nombre>"
            "<editor><x>120</x><y>10</y><campo>LOTE</campo></editor>"
            "<editor><x>120</x><y>40</y><campo>PESO</campo></editor></hoja></c_extra>";
        const tZ72ResultatCampsExtra r = ImportaCampsExtra(*model, layout, &context);
        ASSERT_TRUE(r.Correcte()) << r.Error.toStdString();
    }
    // Adds a line the way the grid holds it, as text cells, and returns its row. Quantity and
    // price are parsed from point notation and turned back into the program's own text format.
    int Linia(tKDOTRLinies& l, const QString& codi, const QString& desc, const char* quant, const char* preu,
              const QString& data = {})
    {
        const int f = l.Afegeix();
        l.PosaCella(otcCodi, f, codi);
        l.PosaCella(otcDescripcio, f, desc);
        l.PosaCella(otcQuantitat, f, MonedaAText(D(quant)));
        l.PosaCella(otcPreu, f, MonedaAText(D(preu)));
        l.PosaCella(otcTipusIva, f, QStringLiteral("1"));
        l.PosaCella(otcDataLinia, f, data);
        // Comes last because the amount is worked out from the cells filled above.
        RecalculaImportLiniaOrdreTreball(l, f, 1, true, Money(), &context);
        return f;
    }
    tKDOTRCapcalera Cap(qint64 numero, const char* estat = "G")
    {
        tKDOTRCapcalera c;
        c.Numero = numero;
        c.Client = 7;
        c.Estat = QString::fromLatin1(estat);
        c.Data = QDate(2026, 3, 10);
        return c;
    }
    // Line number, lot and weight in hundredths of every C5 line of an order.
    QString Extres(qint64 numero)
    {
        // Sorted by line number, so the result can be compared as one string.
        dal::Query q(Empresa(), "SELECT L_LINEA,LOTE,PESO FROM KDLIN WHERE L_CANAL='C5' AND L_NUM_DOC=:n ORDER BY L_LINEA");
        q.SetParam("n", numero);
        QStringList r;
        EXPECT_TRUE(q.Open()) << q.LastError().toString().toStdString();
        // Builds one "line|lot|weight" item per row. The lot is trimmed because a fixed-width
        // column may come back padded. A null weight gives "-", which keeps it apart from a stored
        // 0. Money counts ten-thousandths, so 2.5 is 25000 units and prints as 250.
        for (; !q.Eof(); q.Next())
            r << QStringLiteral("%1|%2|%3")
                     .arg(q.Value(0).toString(), q.Value(1).toString().trimmed(),
                          q.Value(2).isNull() ? U("-") : QString::number(VariantAMoneda(q.Value(2)).units() / 100));
        q.Close();
        Empresa().Commit();
        return r.join(u' ');
    }
    static QList<tKDFilaCampsExtra> Valors(const char* lot, const char* pes)
    {
        // One row of values, numbered 0, is enough for a whole order: the tests expect it on each
        // of the order's lines, however many there are.
        return {tKDFilaCampsExtra{0, {{U("LOTE"), U(lot)}, {U("PESO"), QVariant::fromValue(D(pes))}}}};
    }
    Money Riesgo() { return VariantAMoneda(Valor("SELECT C_RIESGO FROM KDCLI WHERE C_NUMERO=7")); }

    std::unique_ptr<tKDOTMF_B> b;
};

TEST_P(CampsExtraOrdre, TheValuesGoIntoEveryLineAndFollowTheLinesWhenTheyAreWrittenAgain)
{
    AmbCampsExtra();
    ASSERT_TRUE(b->TeCampsExtraLinies());
    tKDOTRCapcalera cap = Cap(1);
    tKDOTRLinies l;
    // A 41-character description makes a continuation line.
    Linia(l, "HORA", "REVISION COMPLETA DEL QUEMADOR Y LIMPIEZA", "2", "30");
    Linia(l, "HORA", "HORA DE TALLER", "1", "30");
    ASSERT_TRUE(b->Grava(cap, l, true, true)) << b->MissatgeError.toStdString();
    Executa("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_CODIGO,L_DESCRIP,L_TIPO_IVA,L_P_UNIT,L_CANTIDAD,"
            "L_FECH_DOC,L_USUARIO,L_ST_STOCK,L_NUM_CLI,PESO) VALUES ('C5','A',1,0,'HORA','ANTIGUA',1,5,1,:d,'Y',1,7,0)",
            {{"d", QDate(2025, 12, 1)}});
    ASSERT_TRUE(b->Moure(tKDOTRMoviment::PerNumero, 1, cap, l));
    EXPECT_FALSE(b->HiHaContingutCampsAfegits);

    // The dialog's values, saved with the order (the lines themselves unchanged).
    b->ValorsCampsAfegits = Valors("L-77", "2.5");
    ASSERT_TRUE(b->Grava(cap, l, false, false)) << b->MissatgeError.toStdString();
    EXPECT_EQ(Extres(1), "0|L-77|250 1|L-77|250 2|L-77|250 3|L-77|250");
    // A successful save empties the pending values and raises the content flag, so a later save
    // does not apply the same input again.
    EXPECT_TRUE(b->ValorsCampsAfegits.isEmpty());
    EXPECT_TRUE(b->HiHaContingutCampsAfegits);

    // Another store loads it and sees the content; a line added and saved keeps the values on
    // every line, the new one included.
    tKDOTMF_B altre(context);
    altre.SetConfCol(topc12_DescripcioLlarga, topc1_Cap, topc2_Cap);
    ASSERT_TRUE(altre.Moure(tKDOTRMoviment::PerNumero, 1, cap, l));
    EXPECT_TRUE(altre.HiHaContingutCampsAfegits);
    Linia(l, "HORA", "DESPLAZAMIENTO", "1", "15");
    // No values were set on this store, so L-77 and 2.5 can only come from the lines already
    // stored. The lines are rewritten here, and the added one becomes number 4.
    ASSERT_TRUE(altre.Grava(cap, l, false, true)) << altre.MissatgeError.toStdString();
    EXPECT_EQ(Extres(1), "0|L-77|250 1|L-77|250 2|L-77|250 3|L-77|250 4|L-77|250");

    // Cleared values are written as such: text blank, the number kept as stored.
    altre.ValorsCampsAfegits = {tKDFilaCampsExtra{0, {{U("LOTE"), QString()}, {U("PESO"), QVariant()}}}};
    ASSERT_TRUE(altre.Grava(cap, l, false, false)) << altre.MissatgeError.toStdString();
    EXPECT_EQ(Extres(1), "0||250 1||250 2||250 3||250 4||250");
}

TEST_P(CampsExtraOrdre, TheDeliveryNoteOrInvoiceOfAnOrderTakesItsValuesOnEveryLine)
{
    AmbCampsExtra();
    // The comment line of a document is of section 0.
    Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (0,'GENERAL')");
    // Pairs each document type with the L_CANAL its lines are stored under; the order's own lines
    // use C5.
    struct Cas {
        const char* nom;
        tKDOTRTipusDocument tipus;
        const char* canal;
    };
    qint64 ordre = 0;
    for (const Cas& c : {Cas{"delivery note", tKDOTRTipusDocument::Albara, "C2"},
                         Cas{"invoice", tKDOTRTipusDocument::Factura, "C3"}}) {
        SCOPED_TRACE(c.nom);
        // The counter gives each case its own order, 1 and then 2, so the second save does not
        // meet the first.
        tKDOTRCapcalera cap = Cap(++ordre, "M");
        tKDOTRLinies l;
        Linia(l, "HORA", "HORA DE TALLER", "2", "30");
        Linia(l, "HORA", "DESPLAZAMIENTO", "1", "15");
        // Set again in each round, since the previous successful save emptied them.
        b->ValorsCampsAfegits = Valors("L-88", "1.25");
        ASSERT_TRUE(b->Grava(cap, l, true, true)) << b->MissatgeError.toStdString();
        tKDOTRDocumentOrdre d;
        d.Tipus = c.tipus;
        d.Ordre = ordre;
        d.DataOrdre = d.DataFi = d.DataFactura = QDate(2026, 3, 10);
        d.Client = 7;
        d.SerieFactura = U("A");
        // The generator works through the same store that saved the order, so b must outlive it.
        tKDOTRGeneraDocument g(*b);
        const tKDOTRResultatDocument r = g.Genera(d);
        // Fatal, because the series and number used in the query below come from this result.
        ASSERT_TRUE(r.Ok) << r.Error.toStdString();
        // The comment line and the two copied lines.
        dal::Query q(Empresa(), "SELECT LOTE,PESO FROM KDLIN WHERE L_CANAL=:c AND L_SERIE=:s AND L_NUM_DOC=:n "
                                "ORDER BY L_LINEA");
        q.SetParam("c", U(c.canal));
        q.SetParam("s", r.Serie);
        q.SetParam("n", r.Numero);
        QStringList valors;
        ASSERT_TRUE(q.Open()) << q.LastError().toString().toStdString();
        for (; !q.Eof(); q.Next())
            valors << q.Value(0).toString().trimmed() + u'|' + MonedaATextAmbPunt(VariantAMoneda(q.Value(1)));
        q.Close();
        Empresa().Commit();
        EXPECT_EQ(valors, QStringList({U("L-88|1.25"), U("L-88|1.25"), U("L-88|1.25")}));
    }
}

TEST_P(CampsExtraOrdre, AFailureWritingTheValuesLeavesTheOrderTheLinesAndTheRiskAsTheyWere)
{
    AmbCampsExtra();
    tKDOTRCapcalera cap = Cap(2, "J");
    tKDOTRLinies l;
    Linia(l, "HORA", "HORA DE TALLER", "2", "50");
    b->ValorsCampsAfegits = Valors("L-1", "1");
    ASSERT_TRUE(b->Grava(cap, l, true, true)) << b->MissatgeError.toStdString();
    ASSERT_TRUE(b->Moure(tKDOTRMoviment::PerNumero, 2, cap, l));
    cap.Estat = "M";
    // The last argument carries the credit movement. The order is worth 2 x 50 = 100, and the
    // customer's risk goes from 0 to 100.
    ASSERT_TRUE(b->Grava(cap, l, false, true, {true, PreparaAcumulatRisc("7", false, etOTRFinalitzada, D("100")), D("100")}));
    EXPECT_EQ(Riesgo(), D("100"));
    // Snapshot of the good state, compared again after the failed save: one line, lot L-1, weight
    // 1.00 shown as 100.
    const QString abans = Extres(2);
    EXPECT_EQ(abans, "1|L-1|100");

    ASSERT_TRUE(b->Moure(tKDOTRMoviment::PerNumero, 2, cap, l));
    Linia(l, "HORA", "HORA DE TALLER", "1", "20");
    cap.Comentari = "CAMBIADO";
    b->ValorsCampsAfegits = Valors("L-2", "3");
    // The hook throws from inside the save. Grava must catch it, return false and pass the text on
    // in MissatgeError.
    b->OnAbansCampsExtra = [] { throw Exception(QStringLiteral("fallo provocado")); };
    EXPECT_FALSE(b->Grava(cap, l, false, true, {true, PreparaAcumulatRisc("7", false, etOTRLliurada, D("100")), D("120")}));
    EXPECT_TRUE(b->MissatgeError.contains("fallo provocado"));
    // Values, header comment and risk are checked one by one, since each was about to change in
    // this save; a partial commit would show in at least one of them.
    EXPECT_EQ(Extres(2), abans);
    EXPECT_EQ(Valor("SELECT T_COMENTAR FROM KDOTR WHERE T_NUMERO=2").toString().trimmed(), "");
    EXPECT_EQ(Riesgo(), D("100"));
    // The values stay for the next try, which writes all of it.
    b->OnAbansCampsExtra = nullptr;
    // Same header, lines and pending values as the failed try, with the hook removed so it does
    // not throw again. The order is now 100 + 1 x 20 = 120, and the risk moves from 100 to 120,
    // not 220, because the 100 already counted for this order is replaced.
    ASSERT_TRUE(b->Grava(cap, l, false, true, {true, PreparaAcumulatRisc("7", false, etOTRLliurada, D("100")), D("120")}));
    EXPECT_EQ(Extres(2), "1|L-2|300 2|L-2|300");
    EXPECT_EQ(Riesgo(), D("120"));
}

TEST_P(CampsExtraOrdre, WithoutExtraFieldsTheSaveIsThePlainOne)
{
    EXPECT_FALSE(b->TeCampsExtraLinies());
    tKDOTRCapcalera cap = Cap(3);
    tKDOTRLinies l;
    Linia(l, "HORA", "HORA DE TALLER", "1", "30");
    ASSERT_TRUE(b->Grava(cap, l, true, true)) << b->MissatgeError.toStdString();
    ASSERT_TRUE(b->Moure(tKDOTRMoviment::PerNumero, 3, cap, l));
    EXPECT_FALSE(b->HiHaContingutCampsAfegits);
    // Saves the loaded order a second time with its lines rewritten. The count of 1 below shows
    // that the old line was replaced and not doubled.
    ASSERT_TRUE(b->Grava(cap, l, false, true)) << b->MissatgeError.toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C5' AND L_NUM_DOC=3").toInt(), 1);
}

TEST_P(CampsExtraOrdre, TheCreditIsReadAsStoredAfterTheSave)
{
    struct Cas {
        const char* nom;
        const char* credit;  // C_CRED_CON
        const char* risc;    // C_RIESGO
        bool superat;
    };
    // The limit is compared by its size, whatever its sign, and must be passed, not just reached:
    // 500.01 exceeds 500, while 500 against -500 does not. Two values are special: 0 means no
    // limit, and -1 refuses even a risk of 0, which a limit of 1 would have let through.
    for (const Cas& c : std::initializer_list<Cas>{{"-1 allows no credit", "-1", "0", true},
                                                    {"over a negative limit", "-500", "600", true},
                                                    {"over a positive limit", "500", "500.01", true},
                                                    {"at the limit", "-500", "500", false},
                                                    {"no limit", "0", "100000", false}}) {
        SCOPED_TRACE(c.nom);
        Executa("UPDATE KDCLI SET C_CRED_CON=:c, C_RIESGO=:r WHERE C_NUMERO=7",
                {{"c", QVariant::fromValue(D(c.credit))}, {"r", QVariant::fromValue(D(c.risc))}});
        EXPECT_EQ(b->CreditSuperat(7), c.superat);
        // A negative customer number must give the same answer as the positive one.
        EXPECT_EQ(b->CreditSuperat(-7), c.superat);
    }
    // Customer 0 and a customer that does not exist both count as not exceeded.
    EXPECT_FALSE(b->CreditSuperat(0));
    EXPECT_FALSE(b->CreditSuperat(99));
}

TEST_P(CampsExtraOrdre, HostileTextsReachTheEngineBoundAndACrowdedNumberingGivesUp)
{
    const QString hostil = U("X' OR '1'='1");
    tZ72Opcions a;
    // Joined into the statement as plain text, this code would make the condition true for every
    // article. Sent as a parameter, it is just a code that no article has.
    EXPECT_FALSE(b->SincronitzaART(hostil, a));
    EXPECT_TRUE(b->SincronitzaART(U("HORA"), a));
    tZ72Opcions buit;
    // As plain text, the quote would close the literal and the dashes would drop the rest, leaving
    // a match on HORA. The options object is a new one, so nothing from the successful lookup
    // above is carried in.
    EXPECT_FALSE(b->SincronitzaART(U("HORA' --"), buit));
    // A user that is not found comes back as the name that was asked for.
    EXPECT_EQ(b->NomUsuari(hostil), hostil);
    EXPECT_FALSE(b->Existeix(-1));
    // An article whose code holds a quote is found and stored as typed.
    Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA) VALUES (:c,'COMILLA',1)", {{"c", U("A'B")}});
    tZ72Opcions comilla;
    EXPECT_TRUE(b->SincronitzaART(U("A'B"), comilla));
    tKDOTRCapcalera cap = Cap(4);
    cap.ArticleCodi = U("A'B");
    cap.Comentari = hostil;
    tKDOTRLinies l;
    // Saved without lines, so this order adds nothing to the C5 line count checked further down.
    ASSERT_TRUE(b->Grava(cap, l, true, false)) << b->MissatgeError.toStdString();
    EXPECT_EQ(Valor("SELECT T_COMENTAR FROM KDOTR WHERE T_NUMERO=4").toString().trimmed(), hostil);
    EXPECT_EQ(Valor("SELECT T_ART_COD FROM KDOTR WHERE T_NUMERO=4").toString().trimmed(), U("A'B"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDOTR").toInt(), 1);

    // Every number the retries may try is taken by other workstations: the save gives up and says so.
    for (int n = 5; n <= 9; ++n)
        Executa("INSERT INTO KDOTR (T_NUMERO,T_ESTADO,T_FECH_DOC) VALUES (:n,'A',:d)", {{"n", n}, {"d", QDate(2026, 3, 1)}});
    // The order asks for number 5, which is taken, as are 6 to 9. With so few tries the store
    // cannot reach a free number.
    b->IntentsNumero = 1;
    tKDOTRCapcalera nova = Cap(5);
    Linia(l, "HORA", "HORA DE TALLER", "1", "30");
    EXPECT_FALSE(b->Grava(nova, l, true, true));
    EXPECT_FALSE(b->MissatgeError.isEmpty());
    // The failed save must leave the caller's header at 5 and not at some number it tried. The
    // table holds order 4 plus the five inserted ones, 6 in total, and no line was left behind.
    EXPECT_EQ(nova.Numero, 5);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDOTR").toInt(), 6);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C5'").toInt(), 0);
    // With room to retry it takes the next free one.
    b->IntentsNumero = 50;
    // The same header and lines are saved again: 5 to 9 are passed over, and the number actually
    // used, 10, is written back into the header.
    ASSERT_TRUE(b->Grava(nova, l, true, true)) << b->MissatgeError.toStdString();
    EXPECT_EQ(nova.Numero, 10);
}

// Supplies the engines the tests above run on.
EMPRESA_PROVA_MOTORS(CampsExtraOrdre);

}  // namespace
