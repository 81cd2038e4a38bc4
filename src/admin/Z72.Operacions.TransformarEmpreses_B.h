#pragma once
#include <QList>
#include <QString>
#include <functional>

class tZ72GLOB;

// A company the upgrade of every company could not bring to the program's data version.
struct tZ72EmpresaNoTransformada {
    QString Exercici;   // four characters
    QString NumEmpresa; // four characters
    bool NoOberta = false;  // it could not even be opened (a damaged or unreadable database)
};

// Upgrades the data of every company database of the module on the server to the program's
// data version through the product's upgrade hook, skipping the open company and, unless asked
// for, the companies of other fiscal years than the open one. A company that cannot be opened
// is listed with the failures, never skipped silently. Nothing here needs a window.
class tZ72TransformarEmpreses_B {
public:
    explicit tZ72TransformarEmpreses_B(tZ72GLOB& parGlob);

    // Include companies of other fiscal years ("EjercicioAnteriores").
    bool AltresExercicis = false;
    // Before each company: position (from 1), count, fiscal year and company number.
    std::function<void(int parPosicio, int parMaxim, const QString& parExercici, const QString& parNumEmpresa)>
        OnProgres;

    // Runs over the companies; the failures in list order. parError: the listing failed.
    QList<tZ72EmpresaNoTransformada> Executa(QString* parError = nullptr);
    // The companies actually upgraded or found current by the last run (year, char 1, number).
    QStringList Tractades;

private:
    tZ72GLOB& fGlob;
};

// The progress line while a company is upgraded (text 1283), and the message that lists the
// companies left behind (text 1287, then text 1288 per company, marked when it did not open):
// each with the company number first and the year second.
QString TextTransformantEmpresa(const QString& parNumEmpresa, const QString& parExercici);
QString TextEmpresesNoTransformades(const QList<tZ72EmpresaNoTransformada>& parFallides);
