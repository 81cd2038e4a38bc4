// Checking a transfer file from the transfer process against an accounting company, and the
// list of refused entries printed to PDF (read back with pdftotext).
#include "ComptabilitatProva.h"
#include "EmpresaProva.h"
#include "KD.Tractaments.KDCNCN.h"
#include "TestSupport.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.LlistesDef.h"
#include "Z72.Operacions.Comptabilitzacio.Recepcio.Errors.h"

#include <QFile>
#include <QTemporaryDir>

using namespace empresaprova;

namespace {

// Amounts go in as whole units of a ten-thousandth: 1000000 is 100.00 and 999900 is 99.99, the
// figure looked for later in the printed text.
tZ72ApuntCNT Apunt(const char* doc, QDate data, qint64 import, qint64 subcompte, const char* dh)
{
    tZ72ApuntCNT a;
    a.L_CODIGO = L("V");
    a.L_NUM_DOC = L(doc);
    a.L_FECHA = data;
    a.L_DESCRIP = L("Factura ") + L(doc);
    a.L_IMPORTE = Money::fromUnits(import);
    a.L_SUBCNTA = subcompte;
    a.L_DEB_HAB = L(dh);
    return a;
}

class RecepcioErrors : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        // The user may post into the accounting company checked.
        glob->OnTeDretEnEmpresa = [](const QString&, const QString& parEmpresa, qint32) { return parEmpresa == L("0009"); };
    }
    void TearDown() override
    {
        // Removes the company that the test creates. It runs before the base tear-down because it
        // still needs the context, and it also runs when an assertion has stopped the test early.
        context.EsborraBDEmpresa(L("JX"), L("2026"), L("0009"));
        EmpresaProva::TearDown();
    }
    // Two entries of 2026, the second one not balanced.
    QString Fitxer(qint64 segon)
    {
        // The path is the same on each call, so use the result of one file before writing the
        // next.
        const QString nom = dir.filePath(L("R.TXT"));
        tZ72FitxerCNT f(nom);
        f.Usuari = L("X");
        f.EscriuApunt(Apunt("A1", QDate(2026, 3, 10), 1000000, 43000001, "D"), true);
        f.EscriuApunt(Apunt("A1", QDate(2026, 3, 10), 1000000, 70000000, "H"), true);
        // Moving the number on is what separates the entries: both A1 lines carry one number and
        // both A2 lines the next. With segon at 999900, A2 has 100.00 on "D" against 99.99 on "H"
        // and is 0.01 out.
        ++f.NumeroAssentamentCorrelatiu;
        f.EscriuApunt(Apunt("A2", QDate(2026, 3, 11), 1000000, 43000001, "D"), true);
        f.EscriuApunt(Apunt("A2", QDate(2026, 3, 11), segon, 70000000, "H"), true);
        f.Tanca();
        return nom;
    }
    // Runs the process from start to finish without a user: all input, the answer to the
    // confirmation included, goes in as options. The outcome comes back in the same parameter
    // object, as the result code and the dialog text.
    tZ72ParemetresProces Comprova(const QString& fitxer)
    {
        TKDCNCNF proces;
        tZ72ParemetresProces p;
        p.Thread = &context;
        p.Opcions.fPosaValorOpcio(L("DestinoContabilizacion"), L("9998"));
        p.Opcions.fPosaValorOpcio(L("NumeroEmpresaDRAVIK"), L("0009"));
        p.Opcions.fPosaValorOpcio(L("{ResultadoDialogoConfirmacion}"), L("mryes"));
        p.Opcions.fPosaValorOpcio(L("ComprobarArchivoTraspaso"), L("S"));
        p.Opcions.fPosaValorOpcio(L("ArchivoaComprobar"), fitxer);
        proces.ExecutaProces(p);
        return p;
    }
    QTemporaryDir dir;
};

TEST_P(RecepcioErrors, RefusedEntriesListedAndPrinted)
{
    dal::Connection jx;
    const QString e = CreaEmpresaComptabilitat(context, L("2026"), L("0009"), QDate(2026, 1, 1), jx);
    ASSERT_TRUE(e.isEmpty()) << e.toStdString();
    jx.Close();

    // From the process: a good file, a missing file, a file that is no transfer.
    tZ72ParemetresProces p = Comprova(Fitxer(1000000));
    EXPECT_EQ(p.Resultat, rp_ContinuaPreguntes);
    // The count is of entries, not lines: the file holds four lines that form two entries.
    EXPECT_TRUE(p.DialegDescripcio.toString().contains(L("correctos: 2"))) << p.DialegDescripcio.toString().toStdString();
    p = Comprova(dir.filePath(L("NO.TXT")));
    EXPECT_TRUE(p.DialegDescripcio.toString().contains(L("NO.TXT"))) << p.DialegDescripcio.toString().toStdString();
    // With no path at all the message must differ from the one for a missing file, which names the
    // file.
    p = Comprova(QString());
    EXPECT_TRUE(p.DialegDescripcio.toString().contains(L("No se ha indicado"))) << p.DialegDescripcio.toString().toStdString();

    // The list of a file with a refused entry, exported to PDF.
    ASSERT_TRUE(context.ObraBDEmpresaDeterminada(L("JX"), L("2026"), L("0009"), jx));
    const tZ72ResultatRecepcio r = ComprovaFitxerCNT(Fitxer(999900), L("2026"), jx);
    jx.Close();
    ASSERT_EQ(r.Errors.size(), 2);
    // The options take a pointer to the errors, so r has to stay alive until the list has been
    // run.
    tZ72Opcions o = OpcionsErrorsRecepcio(&r.Errors);
    o.fPosaValorOpcio(L("{NoMostrarMensajeNoHayDatos}"), L("S"));
    const QString pdf = dir.filePath(L("errores.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    tZ72DestiLlista desti = tZ72DestiLlistaExporta;
    tZ72LISRDef::ExecutaDocument(ClasseLlista<tZ72ComptabilitzacioRecepcioErrorsF>(), desti, o, nullptr, &f);
    // Closing flushes what is still buffered; pdftotext opens the file by its path and would
    // otherwise read it incomplete.
    f.close();
    const QString text = testsupport::RunProgram(L("pdftotext"), {L("-layout"), pdf, L("-")});
    EXPECT_TRUE(text.contains(L("Errores del traspaso a contabilidad"))) << text.toStdString();
    EXPECT_TRUE(text.contains(L("El asiento no cuadra."))) << text.toStdString();
    EXPECT_TRUE(text.contains(L("Factura A2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(L("99,99"))) << text.toStdString();
    // The balanced entry of the same file must not appear in the list.
    EXPECT_FALSE(text.contains(L("Factura A1"))) << text.toStdString();
}

EMPRESA_PROVA_NOMES(RecepcioErrors, Motor::FirebirdIncrustat, Motor::MySQL);

}  // namespace
