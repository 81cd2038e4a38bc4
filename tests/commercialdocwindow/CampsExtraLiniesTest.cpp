// The user-defined fields of a stored document's lines on every engine: read as one row per
// delivery note of an invoice (one row for other documents) and written back into the lines
// each row stands for, blank numbers and dates leaving the lines' values as they were.
#include "EmpresaProva.h"
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "Z72.CampsExtra.Estructura.h"
#include "Z72.CampsExtra.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

// Gives each test a company whose KDLIN table has three extra columns: LOTE (text), PESO (number
// with two decimals) and CADUCA (date). A test adds lines with Linia, loads the rows, edits them
// through VesA, writes them back and reads the table with its own SQL in Linies.
class CampsExtraLinies : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // A skip or fatal assert in the base returns from the base's SetUp alone, so without this
        // check the statements below would run with no company open.
        if (IsSkipped() || HasFatalFailure())
            return;
        Executa(U("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (25,'BAR CENTRAL')"));
        Executa(U("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_TIPO_IVA) VALUES ('VINO','VINO TINTO',1)"));
        context.EstableixEmpresaActual(U("2026"), U("0001"));
        context.RefrescaValorsTaulaINI();
        CarregaCampsExtraTaules(context);
        const int n = context.QuinaTaulaEs(U("KDLIN"));
        // A negative index turned into size_t below would be a huge subscript, so the test stops
        // here first.
        ASSERT_GE(n, 0);
        tZ72cExtraControls* model = context.Taules[size_t(n)].cExtraControls.get();
        ASSERT_NE(model, nullptr);
        // The estructuraBD part defines the columns and the hoja part places an editor for each,
        // tied to its column by campo.
        const QByteArray layout =
            "<?xml version=\"1.0\"?><c_extra><VERSION>000001</VERSION><estructuraBD>"
            "<defcampo><nombre>LOTE</nombre><tipo>A</tipo><longitud>10</longitud></defcampo>"
            "<defcampo><nombre>PESO</nombre><tipo>N</tipo><longitud>8</longitud><decimales>2</decimales></defcampo>"
            "<defcampo><nombre>CADUCA</nombre><tipo>F</tipo><longitud>8</longitud></defcampo>"
            "</estructuraBD><hoja><nombre>Datos de la línea</nombre>"
            "<editor><x>120</x><y>10</y><campo>LOTE</campo></editor>"
            "<editor><x>120</x><y>40</y><campo>PESO</campo></editor>"
            "<editor><x>120</x><y>70</y><campo>CADUCA</campo></editor></hoja></c_extra>";
        // Linia names LOTE and PESO as real columns of KDLIN, so a failed import has to stop the
        // test before any line is inserted.
        const tZ72ResultatCampsExtra r = ImportaCampsExtra(*model, layout, &context);
        ASSERT_TRUE(r.Correcte()) << r.Error.toStdString();
    }
    // One line of a document, with its delivery note (null: typed on the document), lot and weight
    // (a numeric extra column is never null: blank is 0).
    void Linia(const QString& canal, int doc, int linia, const QVariant& alb, const QString& lot, const QVariant& pes)
    {
        // CADUCA is left out of the column list, so a new line has a null date, which Linies shows
        // as "-".
        Executa(U("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_LINEA,L_NUM_ALB,L_NUM_CLI,L_DTO_GEN,L_DTO_PP,"
                  "L_FOR_PAGO,L_REM_BCO,L_FECH_DOC,L_FECH_ENT,L_CODIGO,L_DESCRIP,L_ATTR,L_ADIC1,L_ADIC2,L_TIPO_IVA,"
                  "L_DTO,L_P_UNIT,L_CANTIDAD,L_IMP_COM,L_IMP_BEN,L_ST_STOCK,L_USUARIO,LOTE,PESO) VALUES "
                  "(:c,'A',:d,:l,:a,25,0,0,'0100000',2,:fd,:fd,'VINO','VINO TINTO',' ','','',1,0,"
                  "2.5,1,0,0,0,'X',:lot,:pes)"),
                {{U("c"), canal}, {U("d"), doc}, {U("l"), linia}, {U("a"), alb}, {U("lot"), lot}, {U("pes"), pes.isValid() ? pes : QVariant(0)},
                 {U("fd"), QDate(2026, 3, 10)}});
    }
    // Gives one text per line as number:lot:weight in hundredths:date, for example
    // "1:NUEVO:150:20260930". If the query doesn't open the list is empty, and the caller's
    // comparison fails.
    QStringList Linies(const QString& canal, int doc)
    {
        QStringList r;
        dal::Query q(Empresa(), U("SELECT L_LINEA,LOTE,PESO,CADUCA FROM KDLIN WHERE L_CANAL=:c AND L_SERIE='A' AND "
                                  "L_NUM_DOC=:d ORDER BY L_LINEA"));
        q.SetParam(U("c"), canal);
        q.SetParam(U("d"), doc);
        if (q.Open())
            for (; !q.Eof(); q.Next())
                r << U("%1:%2:%3:%4")
                         .arg(q.Value(0).toInt())
                         .arg(q.Value(1).toString().trimmed(),
                              Centims(q.Value(2)),
                              q.Value(3).isNull() ? U("-") : q.Value(3).toDate().toString(U("yyyyMMdd")));
        q.Close();
        Empresa().Commit();
        return r;
    }
    // An amount read back, in hundredths ("-": null).
    static QString Centims(const QVariant& v)
    {
        if (v.isNull())
            return U("-");
        // The column may come back as Money or as text with a decimal point. Money counts
        // ten-thousandths, so 1.5 is 15000 units and gives 150.
        const Money m = v.userType() == qMetaTypeId<Money>() ? v.value<Money>() : TextAMonedaAmbPunt(v.toString());
        return QString::number(m.units() / 100);
    }
    // Column 0 is the row's delivery note. The loop leaves the cursor at the end of the table,
    // which is why VesA starts again from First.
    static QStringList Files(const tKDCampsExtraLinies& v)
    {
        QStringList r;
        for (bool hiHa = v.Taula->First(); hiHa && !v.Taula->Eof(); v.Taula->Next())
            r << U("%1:%2").arg(v.Taula->Value(0).toLongLong()).arg(v.Taula->Value(U("LOTE")).toString().trimmed());
        return r;
    }
    // Leaves the cursor on the note's row in edit mode, so the caller's SetValue and Post act on
    // that row. False means no such row, or that Edit refused.
    static bool VesA(tKDCampsExtraLinies& v, qint64 albara)
    {
        for (bool hiHa = v.Taula->First(); hiHa && !v.Taula->Eof(); v.Taula->Next())
            if (v.Taula->Value(0).toLongLong() == albara)
                return v.Taula->Edit();
        return false;
    }
};

TEST_P(CampsExtraLinies, AnInvoiceHasOneRowPerDeliveryNoteAndEachRowGoesToItsLines)
{
    ASSERT_TRUE(HiHaCampsExtraLinies(context));
    Linia(U("C4"), 7, 1, 11, U("L11"), QVariant::fromValue(TextAMoneda(U("1,5"))));
    Linia(U("C4"), 7, 2, 12, U("L12"), QVariant());
    Linia(U("C4"), 7, 3, 11, U("OTRO"), QVariant());
    Linia(U("C4"), 7, 4, QVariant(), U("SUELTA"), QVariant());
    Linia(U("C4"), 8, 1, 11, U("AJENA"), QVariant());  // another invoice's line

    const tKDDocumentCampsExtra factura{U("C4"), U("A"), 7, true};
    tKDCampsExtraLinies v;
    QString error;
    ASSERT_TRUE(CarregaCampsExtraLinies(context, factura, v, &error)) << error.toStdString();
    EXPECT_EQ(v.Camps, QStringList({U("LOTE"), U("PESO"), U("CADUCA")}));
    // The values of each delivery note's first line; lines typed on the invoice are note 0.
    EXPECT_EQ(Files(v), QStringList({U("11:L11"), U("12:L12"), U("0:SUELTA")}));

    ASSERT_TRUE(VesA(v, 11));
    v.Taula->SetValue(U("LOTE"), U("NUEVO"));
    v.Taula->SetValue(U("CADUCA"), QDate(2026, 9, 30));
    ASSERT_TRUE(v.Taula->Post());
    ASSERT_TRUE(VesA(v, 0));
    v.Taula->SetValue(U("LOTE"), QVariant());  // a blank text is written; a blank number is not
    v.Taula->SetValue(U("PESO"), QVariant());
    ASSERT_TRUE(v.Taula->Post());
    ASSERT_TRUE(GravaCampsExtraLinies(context, factura, v, &error)) << error.toStdString();

    EXPECT_EQ(Linies(U("C4"), 7), QStringList({U("1:NUEVO:150:20260930"), U("2:L12:0:-"), U("3:NUEVO:150:20260930"),
                                               U("4::0:-")}));
    // Invoice 8 has a line of note 11 too, so the write must select by document as well as by
    // note.
    EXPECT_EQ(Linies(U("C4"), 8), QStringList({U("1:AJENA:0:-")}));
}

TEST_P(CampsExtraLinies, AnyOtherDocumentHasOneRowForEveryLine)
{
    Linia(U("C2"), 30, 1, 30, U("A"), QVariant());
    Linia(U("C2"), 30, 2, 30, U("B"), QVariant::fromValue(TextAMoneda(U("2"))));
    const tKDDocumentCampsExtra albara{U("C2"), U("A"), 30, false};
    tKDCampsExtraLinies v;
    QString error;
    ASSERT_TRUE(CarregaCampsExtraLinies(context, albara, v, &error)) << error.toStdString();
    // Both lines carry note 30, yet the single row has key 0 and shows the first line's lot.
    EXPECT_EQ(Files(v), QStringList({U("0:A")}));
    ASSERT_TRUE(VesA(v, 0));
    v.Taula->SetValue(U("PESO"), QVariant::fromValue(TextAMoneda(U("3,25"))));
    ASSERT_TRUE(v.Taula->Post());
    ASSERT_TRUE(GravaCampsExtraLinies(context, albara, v, &error)) << error.toStdString();
    EXPECT_EQ(Linies(U("C2"), 30), QStringList({U("1:A:325:-"), U("2:A:325:-")}));

    // A document without lines still gets a row to edit, and writing it changes nothing.
    const tKDDocumentCampsExtra buit{U("C2"), U("A"), 31, false};
    tKDCampsExtraLinies w;
    ASSERT_TRUE(CarregaCampsExtraLinies(context, buit, w, &error));
    EXPECT_EQ(Files(w), QStringList({U("0:")}));
    EXPECT_TRUE(GravaCampsExtraLinies(context, buit, w, &error));
}

// A TEST_P suite runs nothing until it is instantiated with its engines.
EMPRESA_PROVA_MOTORS(CampsExtraLinies);

}  // namespace
