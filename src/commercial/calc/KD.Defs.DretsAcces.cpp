#include "KD.Defs.DretsAcces.h"

#include "Z72.Defs.DretsAcces.h"

namespace {

constexpr quint8 N = ConjuntAccessos({AcNingun});
constexpr quint8 L = ConjuntAccessos({AcLectura});
constexpr quint8 A = ConjuntAccessos({AcNomesAlta});
constexpr quint8 T = ConjuntAccessos({AcTotal});

}  // namespace

const QList<tKDDeclaracioAcces>& DeclaracionsAccesKD()
{
    static const QList<tKDDeclaracioAcces> declaracions{
        {21000, N | L | T, AcTotal},      // company options
        {1026, N | T, AcTotal},           // letterheads
        {21010, N | L | A | T, AcTotal},  // payment means
        {21011, N | L | A | T, AcTotal},  // suppliers
        {10256, N | L, AcLectura},        // suppliers: summary of purchases
        {30550, N | T, AcTotal},          // suppliers: search by tax id
        {30631, N | T, AcTotal},          // suppliers: import
        {21031, N | L | T, AcTotal},      // suppliers list
        {21012, N | L | A | T, AcTotal},  // agents and waiters
        {21013, N | L | A | T, AcTotal},  // pre-customers
        {21014, N | L | A | T, AcTotal},  // customers
        {32140, N | T, AcTotal},
        {32063, N | T, AcTotal},  // customers: search by tax id
        {32141, N | T, AcTotal},  // customers: attachments
        {32143, N | L, AcLectura},
        {21015, N | L | A | T, AcTotal},  // sections
        {21016, N | L | A | T, AcTotal},  // articles
        {33087, N | T, AcTotal},
        {33181, L | T, AcTotal},  // sale prices 1 to 3: always at least readable
        {33182, L | T, AcTotal},
        {33183, L | T, AcTotal},
        {33184, N | L | T, AcTotal},  // purchase price
        {33185, N | L, AcLectura},
        {33186, N | L, AcLectura},
        {33083, N | L | T, AcTotal},  // images and attachments of an article
        {21017, N | L | A | T, AcTotal},  // promotions
        {21037, N | L | T, AcTotal},      // promotions list
        {21018, N | L | T, AcTotal},      // recipes
        {34527, N | T, AcTotal},
        {21019, N | L | A | T, AcTotal},  // registrations of products sold
        {21050, N | L | T, AcTotal},      // CRM
        {37008, N | L | A | T, AcTotal},
        {10258, N | L | T, AcTotal},  // CRM: the contacts window opens
        {38527, N | T, AcTotal},
        {40523, N | T, AcTotal},
        {40524, N | T, AcTotal},
        {38011, N | L | T, AcTotal},
        {38012, N | L | T, AcTotal},
        {21051, N | L | T, AcTotal},  // purchase documents
        {39520, N | L | A | T, AcTotal},
        {39521, N | L | A | T, AcTotal},
        {39522, N | L | A | T, AcTotal},
        {39523, N | L | A | T, AcTotal},
        {39500, N | T, AcTotal},
        {39501, N | T, AcTotal},
        {39510, N | T, AcTotal},
        {39503, N | T, AcTotal},
        // The posted mark of a purchase invoice: held only where granted.
        {93801, N | T, AcNingun},
        {39502, N | T, AcTotal},
        {21052, N | L | T, AcTotal},  // manufacturing orders
        {44250, N | T, AcTotal},      // manufacturing-orders report
        {21053, N | L | T, AcTotal},  // warehouse movements
        {21054, N | L | T, AcTotal},  // consumptions
        {21055, N | L | T, AcTotal},  // work orders
        {21056, N | L | T, AcTotal},  // sales documents
        {39524, N | L | A | T, AcTotal},
        {39525, N | L | A | T, AcTotal},
        {39526, N | L | A | T, AcTotal},
        {39527, N | L | A | T, AcTotal},
        {39528, N | L | A | T, AcTotal},
        {39504, N | T, AcTotal},
        {39514, N | L, AcLectura},
        {21058, N | T, AcTotal},
        {39505, N | T, AcTotal},
        {39515, N | L, AcLectura},
        {39508, N | T, AcTotal},
        {39513, N | T, AcTotal},
        // The posted mark of a sales invoice: held only where granted.
        {93800, N | T, AcNingun},
        {39518, N | L, AcLectura},
        {39506, N | T, AcTotal},
        {39516, N | L, AcLectura},
        {39507, N | T, AcTotal},
        {39511, N | T, AcTotal},
        {39512, N | T, AcTotal},
        {39517, N | L, AcLectura},
        {21057, N | L | T, AcTotal},  // shipments
        {47450, N | T, AcTotal},      // shipments report
        {21059, N | L | T, AcTotal},  // supplier payments
        {41014, N | T, AcTotal},
        {41013, N | T, AcTotal},
        {41011, N | T, AcTotal},
        {21060, N | L | T, AcTotal},  // collections
        {41515, N | T, AcTotal},
        {41514, N | T, AcTotal},
        {41513, N | T, AcTotal},
        {21061, N | T, AcTotal},
        {21064, N | L | A | T, AcTotal},  // remote terminals
        {21065, N | T, AcTotal},          // accounting transfer
        {21066, N | T, AcTotal},          // next fiscal year
    };
    return declaracions;
}

const QList<tKDDeclaracioPareFills>& RelacionsAccesKD()
{
    static const QList<tKDDeclaracioPareFills> relacions{
        {21011, {10256, 30550, 30631}, 0},
        {21014, {32063, 32140, 32141, 32143}, 0},
        {21016, {33087, 33181, 33182, 33183, 33184, 33185, 33186, 33083}, 0},
        {21018, {34527}, 0},
        {21050, {37008, 10258}, 0},
        {21054, {38527}, 0},
        {21052, {44250}, 0},
        {21057, {40523, 40524}, 0},
        // Stored negative: the movements' two options are not capped by 21053.
        {21053, {-38011, -38012}, 0},
        {21051, {39520, 39521, 39522, 39523}, 39522},
        {39520, {39500}, 0},
        {39521, {39501, 39510}, 0},
        {39523, {39503, 93801}, 0},
        {39522, {39502}, 0},
        {21056, {39524, 39525, 39526, 39527, 39528}, 39527},
        {39524, {39504, 39514, 21058}, 0},
        {39525, {39505, 39515}, 0},
        {39528, {39508, 39513, 39518, 93800}, 0},
        {39526, {39506, 39516}, 0},
        {39527, {39507, 39511, 39512, 39517}, 0},
        {21059, {41014, 41013, 41011}, 0},
        {21060, {41515, 41514, 41513}, 0},
    };
    return relacions;
}

void DefineixAccesKD(tZ72DretsAcces& parDrets)
{
    const tZ72ConjuntDisponibilitat ambEmpresa = ConjuntDisponibilitat({aoOberta});
    for (const tKDDeclaracioAcces& d : DeclaracionsAccesKD())
        parDrets.DefineixAcces(d.Codi, d.AccessosPossibles, d.AccesDefecte, ambEmpresa);
    for (const tKDDeclaracioPareFills& r : RelacionsAccesKD())
        parDrets.DefineixRelacioPareFills(r.Pare, r.Fills, r.FillPredefinit);
}
