/*
 * Tests fill the list of printers, and the overridden queries answer from it by printer name,
 * giving an empty list, false or no mode for an unknown name. Adding a form changes that same
 * list, so later paper queries report the new size. Starting a job records its title and hands the
 * caller a PDF writer set up from the device mode; aborting only raises a counter.
 */
#pragma once
// A printer service of made-up printers for the tests: the lists their drivers report, forms that can be
// added, and jobs that go to a PDF file (one sheet a page) instead of a device.
#include "Z72.Defs.Impressores.h"

#include <QMap>
#include <QPdfWriter>
#include <QPageSize>

struct ImpressoraProva {
    QString nom;
    bool color = false;
    QStringList safates;
    // Paired with the bin names by position; the lengths may differ, to imitate a faulty driver.
    QList<int> numerosSafates;
    QList<tZ72PaperImpressora> papers;
    QStringList formularis;
    int midaPrivada = 0;
};

class ServeiImpressoresProva : public tZ72ServeiImpressores {
public:
    QList<ImpressoraProva> impressores;
    int perDefecte = 0;
    bool nt = true;
    QString fitxerTreballs;  // where the next job is written
    int treballsAvortats = 0;
    QStringList titols;

    // Exact, case-sensitive match. The pointer goes into the list, so it must not be kept across a
    // change to it.
    const ImpressoraProva* Busca(const QString& n) const {
        for (const auto& i : impressores)
            if (i.nom == n) return &i;
        return nullptr;
    }
    QStringList Impressores() const override {
        QStringList r;
        for (const auto& i : impressores) r << i.nom;
        return r;
    }
    int ImpressoraPerDefecte() const override { return impressores.isEmpty() ? -1 : perDefecte; }
    bool EsColor(const QString& n) const override { return Busca(n) && Busca(n)->color; }
    QStringList NomsSafates(const QString& n) const override { return Busca(n) ? Busca(n)->safates : QStringList(); }
    QList<int> NumerosSafates(const QString& n) const override { return Busca(n) ? Busca(n)->numerosSafates : QList<int>(); }
    QList<tZ72PaperImpressora> Papers(const QString& n) const override { return Busca(n) ? Busca(n)->papers : QList<tZ72PaperImpressora>(); }
    bool EsSistemaNT() const override { return nt; }
    QStringList Formularis(const QString& n) const override { return Busca(n) ? Busca(n)->formularis : QStringList(); }
    bool AfegeixFormulari(const QString& n, const QString& f, int ample, int alt) override {
        for (auto& i : impressores)
            if (i.nom == n) {
                i.formularis << f;
                // Numbers follow the count after the append: the first form gets 513, the next
                // 514. Dividing by 100 brings the size to the papers' unit, so 210000 becomes
                // 2100.
                i.papers.append({f, 512 + int(i.formularis.size()), QSize(ample / 100, alt / 100)});
                return true;
            }
        return false;
    }
    std::optional<tZ72ModeDispositiu> ModePerDefecte(const QString& n) const override {
        const ImpressoraProva* i = Busca(n);
        if (i == nullptr) return std::nullopt;
        tZ72ModeDispositiu m;
        m.dmFields = tZ72ModeDispositiu::DM_ORIENTATION | tZ72ModeDispositiu::DM_PAPERSIZE | tZ72ModeDispositiu::DM_COLOR;
        m.dmPaperSize = i->papers.isEmpty() ? 9 : qint16(i->papers.first().Numero);
        // Set even for a monochrome printer, so callers must ask EsColor as well.
        m.dmColor = 2;
        m.Privat = QByteArray(i->midaPrivada, '\0');
        return m;
    }
    std::unique_ptr<QPagedPaintDevice> IniciaTreball(const QString& n, const tZ72ModeDispositiu& m, const QString& titol) override {
        if (Busca(n) == nullptr || fitxerTreballs.isEmpty()) return nullptr;
        // Recorded before the file name is built, so the first job's %1 becomes 1.
        titols << titol;
        // A name with %1 numbers the jobs from 1.
        auto w = std::make_unique<QPdfWriter>(fitxerTreballs.contains(QLatin1String("%1")) ? fitxerTreballs.arg(titols.size()) : fitxerTreballs);
        w->setResolution(300);
        w->setTitle(titol);
        // Paper 256 takes its size from the mode in tenths of a millimetre: a width of 800 gives
        // 80 mm. Other numbers are looked up as Windows paper numbers, 9 being A4.
        QPageSize mida = m.dmPaperSize == 256 ? QPageSize(QSizeF(m.dmPaperWidth / 10.0, m.dmPaperLength / 10.0), QPageSize::Millimeter)
                                              : QPageSize(QPageSize::id(int(m.dmPaperSize)));
        w->setPageLayout(QPageLayout(mida, m.dmOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
        return w;
    }
    void AvortaTreball(QPagedPaintDevice&) override { ++treballsAvortats; }
};
