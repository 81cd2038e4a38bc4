// A report list sent by mail opens the correspondence window with the report's recipient and its
// PDF attached (the report lists keep attachment records of their own, so this test sees the
// window through its fields).
#include "EmpresaProva.h"
#include "Z72.Core.Glob.h"
#include "Z72.LlistesDef.Destins.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Declared by hand at global scope. Inside the unnamed namespace below it would be a different
// function, one with no definition.
void InstallaCorrespondenciaLlistes();

using empresaprova::EmpresaProva;

namespace {

class CorrespondenciaLlistes : public EmpresaProva {};

TEST_P(CorrespondenciaLlistes, ReportListMailOpensTheWindow)
{
    CreaVenedorZero();
    Executa(L("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_E_MAIL,C_NUM_VEN) VALUES (2,'O''Brien','ob@x.test',0)"));
    QWidget principal;
    GLOB().SetFinestraPrincipal(&principal);
    // The handler lives in an object shared by the whole program, so the previous one is kept and
    // put back at the end for the tests that follow.
    const auto abans = DestinsLlista().EnviaCorrespondencia;
    InstallaCorrespondenciaLlistes();
    ASSERT_TRUE(bool(DestinsLlista().EnviaCorrespondencia));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(L("lista.pdf"));
    {
        // The inner block closes the file, so its content is on disk before it is attached.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    tZ72EnviamentCorrespondencia m;
    // The record names the table by its number in the dictionary, not by its name.
    m.NumTaula = context.QuinaTaulaEs(L("KDCLI"));
    m.NumDestinatari = 2;
    m.Assumpte = L("Extracto de cuenta");
    m.Adjunts.append({L("Extracto de cuenta"), true, {{pdf, false, L("Extracto_de_cuenta.pdf")}}});
    DestinsLlista().EnviaCorrespondencia(m);
    QWidget* f = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("Z72Correspondencia"))
            f = w;
    ASSERT_NE(f, nullptr);
    // The doubled quote in the INSERT is one quote in the stored name.
    EXPECT_EQ(f->findChild<QLineEdit*>(L("EEmpresa"))->text(), L("O'Brien"));
    EXPECT_EQ(f->findChild<QLineEdit*>(L("EEmail"))->text(), L("ob@x.test"));
    EXPECT_EQ(f->findChild<QLineEdit*>(L("EAsunto"))->text(), L("Extracto de cuenta"));
    // The window goes before the main window, which is a local of this test, and the global
    // pointer is cleared before that local dies.
    delete f;
    DestinsLlista().EnviaCorrespondencia = abans;
    GLOB().SetFinestraPrincipal(nullptr);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Motors, CorrespondenciaLlistes,
                         ::testing::Values(empresaprova::Motor::FirebirdServidor, empresaprova::Motor::MySQL),
                         empresaprova::NomMotor);
