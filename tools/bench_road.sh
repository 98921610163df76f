#!/usr/bin/env bash
# The login road of the shipped game binary against the local realm, timed beside a floor.
#   tools/bench_road.sh            (uses build/release; builds what it needs)
# The realm serves its sample data plus 100 generated tables (60 to 420 rows of a dozen fields,
# Chinese texts; about 7 MB). Three phases, each run paced (60 frames per second, as shipped)
# and unthrottled (--unthrottled), with the launch video's wait at 0:
#   start to login screen   start-up until the login screen asks the login kit ("logIn")
#   first login             a new phone: server list, new player, every table (the sample's
#                           and the 100 generated), player data,
#                           until the road opens its next screen (the first battle)
#   returning player        the same phone again: nothing to download, until the road opens
#                           the town
# The floor is rc_road_floor: what the road itself must do and nothing else (the same requests,
# each table's text cut from its reply by one pass of the game's parser and written with the
# game's syncs, the versions and preferences recorded as the game records them; no tree decoded,
# nothing encoded, no frames). The ratio game / floor is the figure
# to report for the first login; for the returning player, the time above the floor, and its
# phases: start-up (to the login kit's "logIn"), login road (to the version request), version
# check (to its answer), fill (the bar's fill of nothing to do, to the player data request) and
# player data (to the town). Each phase runs RC_ROAD_RUNS times (5), the game's runs and the
# floor's in turn, and the medians are printed. The realm takes ports of its own (the chat's
# too), so the bench runs beside another realm.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
cmake --build --preset release -j 6 --target robot_cards realm rc_road_floor rc_resources >/dev/null

work=$(mktemp -d)
realm_pid=
cleanup() {
  if [ -n "$realm_pid" ]; then kill "$realm_pid" 2>/dev/null || true; wait "$realm_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

cp -r realm/data "$work/data"
python3 - "$work/data/config" <<'PY'
import json, random, sys
rng = random.Random(7)
names = ["雷霆", "钢拳", "暗影", "烈焰", "寒霜", "疾风", "巨岩", "星辰"]
for i in range(100):
    rows = 60 + (i * 37) % 361
    table = {}
    for r in range(1, rows + 1):
        table[str(r)] = {
            "id": r, "name": f"{rng.choice(names)}{r}型",
            "description": f"第{i}号表的第{r}行：用于测试的说明文字，长度接近游戏里的描述。",
            "quality": rng.randint(1, 6), "level": rng.randint(0, 100),
            "atk": rng.randint(100, 100000), "hp": rng.randint(100, 100000),
            "pdef": rng.randint(100, 100000), "mdef": rng.randint(100, 100000),
            "speed": rng.randint(0, 100),
            "reward": [[3, rng.randint(100, 100000), rng.randint(0, 100)], [4, 0, rng.randint(100, 100000)]],
            "img": f"card_{r}.png",
        }
    with open(f"{sys.argv[1]}/bench_table_{i:03}.config", "w", encoding="utf-8") as f:
        json.dump(table, f, ensure_ascii=False)
PY

"$build/realm/realm" --master-port=0 --game-port=0 --nation-port=0 --chat-port=0 --data="$work/data" >"$work/realm.log" 2>&1 &
realm_pid=$!
url() { sed -n "s/^realm: $1 server \(http[^ ]*\).*/\1/p" "$work/realm.log" | head -n1; }
for _ in $(seq 1 200); do [ -n "$(url nation)" ] && break; sleep 0.05; done
master=$(url master); game=$(url game); nation=$(url nation)

python3 - "$build/app/robot_cards" "$build/tools/rc_road_floor" "$master" "$game" "$nation" "$work" <<'PY'
import os, subprocess, sys, time
binary, floor, master, game, nation, work = sys.argv[1:]

def run_game(mode, phone, folder, marks):
    """Runs the binary until every mark (log text) was seen; the time of each from the start."""
    args = [binary, "--headless", "--seconds=120", f"--writable_dir={work}/{folder}",
            f"--bridge_account_id={phone}", "--bridge_video_delay=0",
            f"--master_url={master}", f"--server_list_url_net={master}",
            f"--server_list_url_cn={master}", f"--logic_url={game}",
            f"--world_war_url={nation}", f"--nation_war_dev_url={nation}"]
    if mode == "unthrottled":
        args.append("--unthrottled")
    os.makedirs(f"{work}/{folder}", exist_ok=True)
    start = time.monotonic()
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    seen = {}
    for raw in proc.stdout:
        line = raw.decode("utf-8", "replace")
        for mark in marks:
            if mark not in seen and mark in line:
                seen[mark] = (time.monotonic() - start) * 1000
        if len(seen) == len(marks):
            break
    proc.terminate()
    proc.wait()
    return [seen.get(m) for m in marks]

def run_floor(phone, folder):
    start = time.monotonic()
    out = subprocess.run([floor, master, game, phone, f"{work}/{folder}"], capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit("floor failed: " + out.stderr)
    return (time.monotonic() - start) * 1000

login, road = "native message\tlogIn", "download: the road goes on to"
versions_asked, versions_answered = "/login/?method=loading_for_test\t", "download: tables to download"
data_asked = "/api/?method=cards.open\t"
again_marks = [login, versions_asked, versions_answered, data_asked, road]
runs = int(os.environ.get("RC_ROAD_RUNS", "5"))

def median(values):
    values = sorted(v for v in values if v is not None)
    return values[len(values) // 2] if values else None

# Each round runs every phase once, game and floor side by side in time, so a load on the
# machine weighs on both; the figures are the medians of the rounds.
samples = {"paced": [], "unthrottled": [], "floor": []}
for r in range(runs):
    for mode in ("paced", "unthrottled"):
        first_login_screen, first = run_game(mode, f"bench_{mode}_{r}", f"{mode}_{r}", [login, road])
        again = run_game(mode, f"bench_{mode}_{r}", f"{mode}_{r}", again_marks)
        samples[mode].append((first_login_screen, first, again))
    samples["floor"].append((run_floor(f"bench_floor_{r}", f"floor_{r}"),
                             run_floor(f"bench_floor_{r}", f"floor_{r}")))
floor_first = median(s[0] for s in samples["floor"])
floor_again = median(s[1] for s in samples["floor"])

def again_phases(s):
    """The returning player's phase lengths of one run, and its whole time."""
    marks = s[2]
    if any(m is None for m in marks):
        return [None] * (len(marks) + 1)
    return [marks[0]] + [marks[i] - marks[i - 1] for i in range(1, len(marks))] + [marks[-1]]

rows = {}
for mode in ("paced", "unthrottled"):
    phases = [again_phases(s) for s in samples[mode]]
    rows[mode] = (median(s[0] for s in samples[mode]), median(s[1] for s in samples[mode]),
                  [median(p[i] for p in phases) for i in range(len(again_marks) + 1)])

def ms(v):
    return "   -   " if v is None else f"{v:7.0f}"
def ratio(v, f):
    return "  -  " if v is None else f"{v / f:5.2f}"
def above(v, f):
    return "   -   " if v is None else f"{v - f:+7.0f}"
print(f"medians of {runs} rounds")
print("phase                    paced ms  unthrottled ms  floor ms  ratio paced  ratio unthrottled")
print(f"start to login screen    {ms(rows['paced'][0])}   {ms(rows['unthrottled'][0])}          -")
print(f"first login (all tables) {ms(rows['paced'][1])}   {ms(rows['unthrottled'][1])}        {ms(floor_first)}  {ratio(rows['paced'][1], floor_first)}        {ratio(rows['unthrottled'][1], floor_first)}")
again_p, again_u = rows["paced"][2][-1], rows["unthrottled"][2][-1]
print(f"returning player         {ms(again_p)}   {ms(again_u)}        {ms(floor_again)}  above the floor: paced {above(again_p, floor_again)} ms, unthrottled {above(again_u, floor_again)} ms")
names = ["start-up", "login road", "version check", "fill", "player data"]
for i, name in enumerate(names):
    print(f"  {name:22} {ms(rows['paced'][2][i])}   {ms(rows['unthrottled'][2][i])}")
PY
