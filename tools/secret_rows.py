"""The secret stage's report pieces shared by tools/secret-report and
tools/reach-report: the rows of the hero's march and sweep, each with the test
that tells from a round's report whether the round takes it.
"""


def lv(r, k):
    return str(r['levels'].get('m%d' % k))

# The march and sweep rows, in table order: (part, attacker, row name, test on
# the round's report and the route entry of that attacker).
def lvl(k, *values):
    return lambda r, label: lv(r, k) in values

MARCH = [
    ('lilliput', 'attack', lambda r, l: l == 'kougeki'),
    ('cyclops', 'm5 1: none', lambda r, l: l == 'm5 1'),
    ('cyclops', 'at the hot spring: none', lambda r, l: l == 'hot spring'),
    ('cyclops', 'at the bonfire: none', lambda r, l: l == 'bonfire'),
    ('cyclops', 'attack', lambda r, l: l == 'kougeki'),
    ('bomboy', 'not hatched: none', lambda r, l: l == 'not ready'),
    ('bomboy', 'attack', lambda r, l: l == 'kougeki'),
    ('volcano', 'MAX: its own attack', lambda r, l: l == 'kougeki'),
    ('volcano', '3: flame boy from the horn', lambda r, l: l == 'on_tsuno'),
    ('volcano', '2, hot spring: none', lambda r, l: l == '2 hot spring'),
    ('volcano', '2, Cyclops at the bonfire: none', lambda r, l: l == '2 bonfire cyclops'),
    ('volcano', '2, bonfire: flames by the corner', lambda r, l: lv(r, 3) == '2' and l.startswith('on_lvl1')),
    ('volcano', '2: lava', lambda r, l: l == 'on_yougan'),
    ('volcano', '1: flames by the corner', lambda r, l: lv(r, 3) == '1' and l.startswith('on_lvl1')),
    ('volcano', '0: none', lambda r, l: l == 'none'),
    ('iceberg', 'MAX: the glacier cat', lambda r, l: l == 'kougeki' and lv(r, 2) == 'MAX'),
    ('iceberg', '3: whirlpool from the horn', lambda r, l: l == 'on_tsuno'),
    ('iceberg', '2: whirlpool', lambda r, l: l == 'on_lvl2'),
    ('iceberg', '1, mound: whirlpool', lambda r, l: l == 'on_lvl1_deko'),
    ('iceberg', '1, level ground: whirlpool', lambda r, l: l == 'on_lvl1_flat' and r['flags']['corners']['LU']['state'] == 'FLAT'),
    ('iceberg', '1, dry hollow: ice shard', lambda r, l: l == 'kougeki' and lv(r, 2) == '1'),
    ('iceberg', '1, hollow with water: whirlpool', lambda r, l: l == 'on_lvl1_flat' and r['flags']['corners']['LU']['state'] == 'BOKO'),
    ('iceberg', '0: none', lambda r, l: l == 'none'),
    ('cloud', '4 or MAX: lightning', lambda r, l: l == 'kougeki'),
    ('cloud', '3: black cloud', lambda r, l: l == 'kougeki_kuro'),
    ('cloud', '2: grey cloud', lambda r, l: l == 'kougeki_hai'),
    ('cloud', '1: white cloud', lambda r, l: l == 'kougeki_shiro'),
    ('poison', 'MAX: poison hand', lambda r, l: l == 'kougeki'),
    ('poison', '4: poison pool', lambda r, l: l == 'kougeki_doku_no_ike'),
    ('poison', '3: blood pool', lambda r, l: l == 'kougeki_chi_no_ike'),
    ('poison', '0 to 2: none', lambda r, l: l == 'none'),
]
SWEEP = [
    ('lilliput', 'swept', lambda r, l: l == 'senmetsu'),
    ('cyclops', 'swept', lambda r, l: l == 'senmetsu'),
    ('cyclops', 'not fighting: skipped', lambda r, l: l == 's_bomb'),
    ('bomboy', 'swept', lambda r, l: l == 'senmetsu'),
    ('bomboy', 'not hatched: skipped', lambda r, l: l == 's_kazan'),
    ('volcano', 'MAX', lambda r, l: l == 'senmetsu'),
    ('volcano', '3: the horn', lambda r, l: l == 'senmetsu_tsuno'),
    ('volcano', '2, hot spring or Cyclops at the bonfire: skipped', lambda r, l: l == 's_hyou' and lv(r, 3) == '2'),
    ('volcano', '2, bonfire on the mound', lambda r, l: l == 'senmetsu_lvl2_deko'),
    ('volcano', '2, bonfire on level ground', lambda r, l: l == 'senmetsu_lvl2_flat'),
    ('volcano', '2: lava', lambda r, l: l == 'senmetsu_yougan'),
    ('volcano', '1, mound', lambda r, l: l == 'senmetsu_lvl1_deko'),
    ('volcano', '1, level ground', lambda r, l: l == 'senmetsu_lvl1_flat'),
    ('volcano', '0: skipped', lambda r, l: l == 's_hyou' and lv(r, 3) == '0'),
    ('iceberg', 'MAX', lambda r, l: l == 'senmetsu'),
    ('iceberg', '3: the horn', lambda r, l: l == 'senmetsu_tsuno'),
    ('iceberg', '2, on water', lambda r, l: l == 'senmetsu_nankyoku'),
    ('iceberg', '2', lambda r, l: l == 'senmetsu_lvl2'),
    ('iceberg', '1, mound', lambda r, l: l == 'senmetsu_lvl1_deko'),
    ('iceberg', '1, level ground', lambda r, l: l == 'senmetsu_lvl1_flat'),
    ('iceberg', '1, dry hollow: the shard', lambda r, l: l == 'senmetsu_lvl1_boko'),
    ('iceberg', '1, hollow with water', lambda r, l: l == 'senmetsu_lvl1_boko_mizu'),
    ('iceberg', '0: skipped', lambda r, l: l == 's_kumo'),
    ('cloud', '4 or MAX', lambda r, l: l == 'senmetsu'),
    ('cloud', '3: black', lambda r, l: l == 'senmetsu_kuro'),
    ('cloud', '2: grey', lambda r, l: l == 'senmetsu_hai'),
    ('cloud', '1: white', lambda r, l: l == 'senmetsu_shiro'),
    ('poison', 'MAX: the hand', lambda r, l: l == 'senmetsu' and lv(r, 1) == 'MAX'),
    ('poison', '4: poison pool', lambda r, l: l == 'senmetsu' and lv(r, 1) == '4'),
    ('poison', '2 or 3: blood pool', lambda r, l: l == 'senmetsu_chi'),
    ('poison', '1, mound', lambda r, l: l in ('senmetsu_bin_on_yuki', 'senmetsu_bin_nomi')),
    ('poison', '1, level ground', lambda r, l: l == 'senmetsu_lvl1_flat'),
    ('poison', '1, hollow', lambda r, l: l == 'senmetsu_lvl1_boko'),
    ('poison', '0: skipped', lambda r, l: l == 's_naosu'),
    ('background', 'red world repaired', lambda r, l: l == 'naosu'),
    ('background', 'straight to the devil', lambda r, l: l == 'boss_he'),
]

def entries(r, part):
    got = {}
    for e in r.get('route', {}).get(part, []):
        head, _, label = e.partition(': ')
        who = head.split(' ', 1)[1] if ' ' in head else head
        got[who] = label
    return got
