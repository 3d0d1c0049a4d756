#!/usr/bin/env python3
"""Writes the game's picture set: small SVG files in one flat style (soft
pastel fills, rounded shapes, thin darker outlines, no gradients).

Run from the repository root (after scripts/make_performer_art.py, whose
pictures the clothes icons are cut from):
    python3 scripts/content/make_pictures.py
The files are committed; neither the build nor the tests run this script.
Pictures drawn white or light grey are tinted by the widget's colour in the
layouts (buttons, panels), so one picture serves every colour.
"""
import hashlib
import os

ROOT = os.path.join("content", "Assets", "GameResources")
OUTLINE = 'stroke="{}" stroke-width="{}" stroke-linejoin="round" stroke-linecap="round"'

PASTELS = ["#F7C5D0", "#FCE1C8", "#CDEBD9", "#DCD3F0", "#CFE4F5", "#FFF1B8", "#F9D6E8", "#D5EEF0"]
DARK = {"#F7C5D0": "#B0707F", "#FCE1C8": "#B08A6A", "#CDEBD9": "#6E9A80", "#DCD3F0": "#8A7AAE",
        "#CFE4F5": "#6F8FAE", "#FFF1B8": "#B09A50", "#F9D6E8": "#B07892", "#D5EEF0": "#6E9AA0"}
HAIR = ["#5A4038", "#2E2A36", "#8A5A3A", "#C07050", "#6A5070", "#3A4A60", "#9A7A50"]
SKIN = "#FBE3D4"


def write(rel, w, h, body, scale=1):
    """`scale`: the picture's own size is `scale` times its drawing's, so a
    full-screen background is rasterised at the size it is shown."""
    path = os.path.join(ROOT, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w*scale}" height="{h*scale}" viewBox="0 0 {w} {h}">\n'
           + body.strip() + "\n</svg>\n")
    with open(path, "w", encoding="utf-8") as f:
        f.write(svg)


def pick(name, seq):
    return seq[int(hashlib.md5(name.encode()).hexdigest(), 16) % len(seq)]


def outline(color, width=2):
    return OUTLINE.format(color, width)


# ---------------------------------------------------------------- common UI

def button(rel, fill="#FFFFFF", band="#E4E4E4", line="#9C9C9C"):
    write(rel, 64, 64, f'''
<rect x="2" y="2" width="60" height="60" rx="18" fill="{fill}" {outline(line)}/>
<path d="M4 42 Q4 60 20 60 L44 60 Q60 60 60 42 Z" fill="{band}"/>
<rect x="12" y="8" width="40" height="8" rx="4" fill="#FFFFFF" opacity="0.8"/>
<rect x="2" y="2" width="60" height="60" rx="18" fill="none" {outline(line)}/>''')


def panel(rel):
    write(rel, 96, 96, f'''
<rect x="2" y="2" width="92" height="92" rx="26" fill="#FFFFFF" {outline("#BFB2AA")}/>
<rect x="9" y="9" width="78" height="78" rx="20" fill="none" stroke="#EFE6E0" stroke-width="2"/>''')


def close_cross(rel):
    write(rel, 64, 64, f'''
<circle cx="32" cy="32" r="29" fill="#FFFFFF" {outline("#9C8C84")}/>
<path d="M22 22 L42 42 M42 22 L22 42" {outline("#7A6660", 6)}/>''')


def coin(rel):
    write(rel, 48, 48, f'''
<circle cx="24" cy="24" r="21" fill="#FFD86A" {outline("#B08A2A")}/>
<circle cx="24" cy="24" r="14" fill="#FFE89A" {outline("#C8A040", 1.5)}/>
<path d="M24 15 L26.6 21 L33 21.4 L28 25.4 L29.6 31.6 L24 28 L18.4 31.6 L20 25.4 L15 21.4 L21.4 21 Z" fill="#E8A830" {outline("#B08A2A", 1)}/>''')


def stamina(rel):
    write(rel, 48, 48, f'''
<path d="M27 3 L10 27 L22 27 L19 45 L38 19 L26 19 Z" fill="#FFE36A" {outline("#B8902A")}/>''')


def heart(rel, fill="#F58EA8"):
    write(rel, 48, 48, f'''
<path d="M24 42 C8 30 4 22 8 14 C12 7 21 8 24 15 C27 8 36 7 40 14 C44 22 40 30 24 42 Z" fill="{fill}" {outline("#B0546C")}/>
<ellipse cx="15" cy="17" rx="4" ry="2.5" fill="#FFFFFF" opacity="0.7"/>''')


def star(rel, fill="#FFE08A"):
    write(rel, 48, 48, f'''
<path d="M24 4 L29.5 17 L43.5 18 L32.8 27 L36.2 41 L24 33.5 L11.8 41 L15.2 27 L4.5 18 L18.5 17 Z" fill="{fill}" {outline("#B89040")}/>''')


def icon_disc(rel, fill, glyph):
    """A round icon with a small flat symbol (settings, task, gift, ...)."""
    write(rel, 64, 64, f'''
<circle cx="32" cy="32" r="29" fill="{fill}" {outline(DARK.get(fill, "#8A7A7A"))}/>
{glyph}''')


GLYPHS = {
    "Settings": '<circle cx="32" cy="32" r="10" fill="#FFFFFF" stroke="#7A6E8E" stroke-width="2"/>'
                '<path d="M32 12 L32 19 M32 45 L32 52 M12 32 L19 32 M45 32 L52 32 M18 18 L23 23 M41 41 L46 46 M46 18 L41 23 M23 41 L18 46" stroke="#7A6E8E" stroke-width="4" stroke-linecap="round"/>',
    "Task": '<rect x="20" y="14" width="24" height="34" rx="4" fill="#FFFFFF" stroke="#6E9A80" stroke-width="2"/>'
            '<path d="M25 24 L39 24 M25 31 L39 31 M25 38 L34 38" stroke="#6E9A80" stroke-width="3" stroke-linecap="round"/>',
    "Gift": '<rect x="16" y="26" width="32" height="22" rx="3" fill="#FFFFFF" stroke="#B0707F" stroke-width="2"/>'
            '<rect x="14" y="20" width="36" height="8" rx="2" fill="#FFFFFF" stroke="#B0707F" stroke-width="2"/>'
            '<path d="M32 20 L32 48" stroke="#E86A8A" stroke-width="4"/><path d="M32 20 C24 10 18 16 24 20 M32 20 C40 10 46 16 40 20" fill="none" stroke="#E86A8A" stroke-width="2.5"/>',
    "Friends": '<circle cx="25" cy="26" r="7" fill="#FFFFFF" stroke="#6F8FAE" stroke-width="2"/><circle cx="40" cy="28" r="6" fill="#FFFFFF" stroke="#6F8FAE" stroke-width="2"/>'
               '<path d="M13 46 C14 36 36 36 37 46 Z M33 46 C34 39 49 38 51 46 Z" fill="#FFFFFF" stroke="#6F8FAE" stroke-width="2"/>',
    "Share": '<circle cx="22" cy="32" r="5" fill="#FFFFFF" stroke="#8A7AAE" stroke-width="2"/><circle cx="42" cy="20" r="5" fill="#FFFFFF" stroke="#8A7AAE" stroke-width="2"/><circle cx="42" cy="44" r="5" fill="#FFFFFF" stroke="#8A7AAE" stroke-width="2"/>'
             '<path d="M26 30 L38 22 M26 34 L38 42" stroke="#8A7AAE" stroke-width="2.5"/>',
    "Ad": '<rect x="14" y="18" width="36" height="28" rx="5" fill="#FFFFFF" stroke="#B08A6A" stroke-width="2"/><path d="M28 25 L28 39 L39 32 Z" fill="#F0A070"/>',
    "Clothes": '<path d="M22 14 L32 19 L42 14 L52 22 L46 30 L42 27 L42 50 L22 50 L22 27 L18 30 L12 22 Z" fill="#FFFFFF" stroke="#B07892" stroke-width="2" stroke-linejoin="round"/>',
    "Suit": '<path d="M32 12 L36 24 L49 24 L38.5 31.5 L42.5 44 L32 36.5 L21.5 44 L25.5 31.5 L15 24 L28 24 Z" fill="#FFFFFF" stroke="#B09A50" stroke-width="2" stroke-linejoin="round"/>',
    "Schedule": '<rect x="15" y="17" width="34" height="31" rx="4" fill="#FFFFFF" stroke="#6E9AA0" stroke-width="2"/><path d="M15 26 L49 26 M23 13 L23 21 M41 13 L41 21" stroke="#6E9AA0" stroke-width="2.5" stroke-linecap="round"/><circle cx="32" cy="37" r="4" fill="#F58EA8"/>',
    "Career": '<path d="M20 48 L20 20 L44 20 L44 48 Z" fill="#FFFFFF" stroke="#6E9A80" stroke-width="2"/><path d="M26 28 L38 28 M26 35 L38 35 M26 42 L33 42" stroke="#6E9A80" stroke-width="2.5" stroke-linecap="round"/>',
    "Rank": '<path d="M18 48 L18 32 L28 32 L28 48 Z M28 48 L28 22 L38 22 L38 48 Z M38 48 L38 36 L48 36 L48 48 Z" fill="#FFFFFF" stroke="#8A7AAE" stroke-width="2" stroke-linejoin="round"/>',
    "Live": '<circle cx="32" cy="30" r="10" fill="#FFFFFF" stroke="#B0707F" stroke-width="2"/><path d="M32 40 L32 50 M24 50 L40 50" stroke="#B0707F" stroke-width="3" stroke-linecap="round"/>',
    "Message": '<path d="M14 18 L50 18 L50 40 L30 40 L20 48 L22 40 L14 40 Z" fill="#FFFFFF" stroke="#6F8FAE" stroke-width="2" stroke-linejoin="round"/>',
    "Edit": '<path d="M18 46 L20 38 L40 18 L46 24 L26 44 Z" fill="#FFFFFF" stroke="#B08A6A" stroke-width="2" stroke-linejoin="round"/>',
    "Back": '<path d="M38 16 L22 32 L38 48" fill="none" stroke="#7A6660" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>',
    "Plus": '<path d="M32 18 L32 46 M18 32 L46 32" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round"/>',
}
ICON_FILL = {"Settings": "#DCD3F0", "Task": "#CDEBD9", "Gift": "#F7C5D0", "Friends": "#CFE4F5", "Share": "#DCD3F0",
             "Ad": "#FCE1C8", "Clothes": "#F9D6E8", "Suit": "#FFF1B8", "Schedule": "#D5EEF0", "Career": "#CDEBD9",
             "Rank": "#DCD3F0", "Live": "#F7C5D0", "Message": "#CFE4F5", "Edit": "#FCE1C8", "Back": "#FFFFFF",
             "Plus": "#F5B84A"}


def bar(rel, fill, line):
    # Sliced with borders of 18: the middle 12 pixels stretch.
    write(rel, 96, 48, f'<rect x="2" y="2" width="92" height="44" rx="16" fill="{fill}" {outline(line)}/>')


def dot(rel):
    write(rel, 32, 32, f'<circle cx="16" cy="16" r="13" fill="#F0506A" {outline("#FFFFFF", 3)}/>')


def toast(rel):
    # White: the layout's colour tints it (dark and see-through for toasts).
    write(rel, 96, 48, f'<rect x="1" y="1" width="94" height="46" rx="22" fill="#FFFFFF" {outline("#D0D0D0", 1.5)}/>')


# ---------------------------------------------------------------- faces

def face(rel, name, size=96, body=False):
    hair = pick(name + "h", HAIR)
    bg = pick(name, PASTELS)
    line = DARK[bg]
    s = size / 96.0
    long_hair = int(hashlib.md5(name.encode()).hexdigest()[0], 16) % 2 == 0
    back = (f'<path d="M{20*s} {50*s} Q{18*s} {86*s} {30*s} {88*s} L{66*s} {88*s} Q{78*s} {86*s} {76*s} {50*s} Z" fill="{hair}"/>'
            if long_hair else "")
    write(rel, size, size, f'''
<circle cx="{48*s}" cy="{48*s}" r="{45*s}" fill="{bg}" {outline(line)}/>
{back}
<path d="M{26*s} {92*s} Q{48*s} {66*s} {70*s} {92*s} Z" fill="#FFFFFF" {outline(line, 1.5)}/>
<ellipse cx="{48*s}" cy="{50*s}" rx="{20*s}" ry="{22*s}" fill="{SKIN}" {outline("#C09080", 1.5)}/>
<path d="M{27*s} {48*s} Q{28*s} {22*s} {48*s} {24*s} Q{70*s} {22*s} {69*s} {48*s} Q{60*s} {34*s} {44*s} {36*s} Q{34*s} {38*s} {27*s} {48*s} Z" fill="{hair}"/>
<circle cx="{40*s}" cy="{52*s}" r="{2.6*s}" fill="#3A2E30"/>
<circle cx="{56*s}" cy="{52*s}" r="{2.6*s}" fill="#3A2E30"/>
<ellipse cx="{36*s}" cy="{59*s}" rx="{4*s}" ry="{2.4*s}" fill="#F5A8B8" opacity="0.7"/>
<ellipse cx="{60*s}" cy="{59*s}" rx="{4*s}" ry="{2.4*s}" fill="#F5A8B8" opacity="0.7"/>
<path d="M{43*s} {62*s} Q{48*s} {66*s} {53*s} {62*s}" fill="none" {outline("#A05A60", 1.6)}/>''')


def standing(rel, name):
    """A speaker's standing picture for the story: upper body, 300 x 500."""
    hair = pick(name + "h", HAIR)
    cloth = pick(name + "c", PASTELS)
    line = DARK[cloth]
    write(rel, 300, 500, f'''
<path d="M60 500 Q60 330 150 320 Q240 330 240 500 Z" fill="{cloth}" {outline(line, 3)}/>
<path d="M120 330 L150 380 L180 330" fill="#FFFFFF" {outline(line, 2)}/>
<rect x="132" y="270" width="36" height="60" rx="14" fill="{SKIN}" {outline("#C09080", 2)}/>
<ellipse cx="150" cy="200" rx="72" ry="84" fill="{SKIN}" {outline("#C09080", 3)}/>
<path d="M74 205 Q70 100 150 104 Q232 100 226 205 Q206 150 160 150 Q110 150 74 205 Z" fill="{hair}" {outline("#2A2026", 2)}/>
<ellipse cx="122" cy="214" rx="8" ry="10" fill="#3A2E30"/>
<ellipse cx="178" cy="214" rx="8" ry="10" fill="#3A2E30"/>
<circle cx="125" cy="210" r="3" fill="#FFFFFF"/>
<circle cx="181" cy="210" r="3" fill="#FFFFFF"/>
<ellipse cx="108" cy="240" rx="13" ry="7" fill="#F5A8B8" opacity="0.7"/>
<ellipse cx="192" cy="240" rx="13" ry="7" fill="#F5A8B8" opacity="0.7"/>
<path d="M136 252 Q150 262 164 252" fill="none" {outline("#A05A60", 3)}/>''')


# ---------------------------------------------------------------- backgrounds

def room(rel, wall, floor, extra, w=360, h=640):
    # Drawn over the whole 720 x 1280 screen.
    write(rel, w, h, scale=2, body=f'''
<rect x="0" y="0" width="{w}" height="{h}" fill="{wall}"/>
<rect x="0" y="{h*0.68:.0f}" width="{w}" height="{h*0.32:.0f}" fill="{floor}"/>
<path d="M0 {h*0.68:.0f} L{w} {h*0.68:.0f}" {outline("#FFFFFF", 3)} opacity="0.7"/>
{extra}''')


def stars(n, w, h, seed, color="#FFFFFF"):
    out = []
    for i in range(n):
        v = int(hashlib.md5(f"{seed}{i}".encode()).hexdigest(), 16)
        x, y, r = v % w, (v >> 12) % int(h * 0.55), 1.5 + (v >> 24) % 3
        out.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{color}" opacity="0.8"/>')
    return "\n".join(out)


BACKGROUNDS = {
    # station at night
    "chezhan_yewan": ("#3E4A78", "#6A6E8E",
                      stars(24, 360, 640, "cz") +
                      '<circle cx="290" cy="90" r="34" fill="#FFF1B8" stroke="#D8C88A" stroke-width="2"/>'
                      '<rect x="30" y="250" width="300" height="180" rx="18" fill="#59628E" stroke="#2E3558" stroke-width="2"/>'
                      '<rect x="50" y="280" width="60" height="60" rx="8" fill="#FFE7A8"/><rect x="150" y="280" width="60" height="60" rx="8" fill="#FFE7A8"/><rect x="250" y="280" width="60" height="60" rx="8" fill="#FFE7A8"/>'
                      '<rect x="0" y="520" width="360" height="10" fill="#D8D8E8"/>'),
    # street, the audition queue
    "shijing_xianchang": ("#CFE4F5", "#E8E0D8",
                          '<rect x="20" y="180" width="100" height="260" rx="10" fill="#F7C5D0" stroke="#B0707F" stroke-width="2"/>'
                          '<rect x="140" y="140" width="90" height="300" rx="10" fill="#FCE1C8" stroke="#B08A6A" stroke-width="2"/>'
                          '<rect x="250" y="200" width="90" height="240" rx="10" fill="#CDEBD9" stroke="#6E9A80" stroke-width="2"/>'
                          '<circle cx="70" cy="90" r="28" fill="#FFFFFF" opacity="0.9"/><circle cx="100" cy="96" r="22" fill="#FFFFFF" opacity="0.9"/>'),
    # practice room
    "lianxishi": ("#F4E6D8", "#D8B890",
                  '<rect x="30" y="120" width="300" height="260" rx="12" fill="#E4EEF6" stroke="#8FA4B8" stroke-width="3"/>'
                  '<path d="M130 120 L130 380 M230 120 L230 380" stroke="#8FA4B8" stroke-width="2"/>'
                  '<rect x="0" y="400" width="360" height="8" rx="4" fill="#B89070"/>'),
    # audition stage
    "kaohe_wutai": ("#4A3858", "#8A5A6A",
                    '<path d="M0 0 L80 0 Q60 300 0 440 Z M360 0 L280 0 Q300 300 360 440 Z" fill="#D0506A" stroke="#902A44" stroke-width="2"/>'
                    '<path d="M180 30 L90 440 L270 440 Z" fill="#FFF1B8" opacity="0.35"/>'
                    '<ellipse cx="180" cy="470" rx="130" ry="26" fill="#FFF1B8" opacity="0.5"/>'),
    # live-stream room
    "zhibojian": ("#F9D6E8", "#E8C0D0",
                  '<rect x="40" y="120" width="150" height="110" rx="12" fill="#FFFFFF" stroke="#B07892" stroke-width="2"/>'
                  '<path d="M90 150 L90 200 L135 175 Z" fill="#F58EA8"/>'
                  '<circle cx="270" cy="170" r="40" fill="#FFF1B8" stroke="#B09A50" stroke-width="2"/>'
                  '<rect x="250" y="300" width="40" height="140" rx="8" fill="#DCD3F0" stroke="#8A7AAE" stroke-width="2"/>'),
    # variety-show studio
    "zongyi_yanbopeng": ("#DCD3F0", "#B8A8D8",
                         '<rect x="30" y="90" width="300" height="70" rx="35" fill="#FFF1B8" stroke="#B09A50" stroke-width="2"/>'
                         + "".join(f'<circle cx="{50+i*40}" cy="125" r="9" fill="#F58EA8"/>' for i in range(7)) +
                         '<rect x="60" y="330" width="240" height="110" rx="16" fill="#CFE4F5" stroke="#6F8FAE" stroke-width="2"/>'),
    # backstage
    "houtai": ("#FCE1C8", "#C8A888",
               '<rect x="40" y="130" width="120" height="170" rx="10" fill="#FFFFFF" stroke="#B08A6A" stroke-width="3"/>'
               + "".join(f'<circle cx="{40+i*30}" cy="130" r="7" fill="#FFF1B8" stroke="#B09A50" stroke-width="1.5"/>' for i in range(5)) +
               '<path d="M220 120 L220 420 M200 140 L300 140" stroke="#8A6A5A" stroke-width="4" stroke-linecap="round"/>'
               '<path d="M230 140 L250 260 L270 140 Z M270 140 L290 250 L300 140 Z" fill="#F7C5D0" stroke="#B0707F" stroke-width="2"/>'),
}


def main_background(rel, wall, floor, seed):
    room(rel, wall, floor,
         f'<path d="M0 0 L70 0 Q55 260 0 420 Z M360 0 L290 0 Q305 260 360 420 Z" fill="{pick(seed, PASTELS)}" stroke="#B0909A" stroke-width="2"/>'
         + stars(16, 360, 640, seed, "#FFFFFF") +
         '<ellipse cx="180" cy="520" rx="140" ry="30" fill="#FFFFFF" opacity="0.55"/>')


def badge(rel, level):
    fill = PASTELS[level % len(PASTELS)]
    points = 5 + level
    import math
    pts = []
    for i in range(points * 2):
        r = 44 if i % 2 == 0 else 34
        a = math.pi * i / points - math.pi / 2
        pts.append(f"{48 + r*math.cos(a):.1f},{48 + r*math.sin(a):.1f}")
    write(rel, 96, 96, f'''
<polygon points="{' '.join(pts)}" fill="{fill}" {outline(DARK[fill])}/>
<circle cx="48" cy="48" r="24" fill="#FFFFFF" {outline(DARK[fill], 1.5)}/>
''' + "".join(f'<circle cx="{48 + (i - (level-1)/2)*9:.1f}" cy="48" r="3.5" fill="{DARK[fill]}"/>' for i in range(level)))


def emoji(rel, mouth, brows=""):
    write(rel, 64, 64, f'''
<circle cx="32" cy="32" r="28" fill="#FFE08A" {outline("#B89040")}/>
<circle cx="23" cy="28" r="3.5" fill="#3A2E30"/><circle cx="41" cy="28" r="3.5" fill="#3A2E30"/>
{brows}
{mouth}''')


ITEMS = {
    # The six upgrade items of the main screen.
    "hair": ("#F9D6E8", '<path d="M30 86 Q18 40 48 22 Q80 8 96 40 Q108 66 92 92 L84 70 Q80 48 62 44 Q44 46 40 70 Z" fill="#8A5A3A" stroke="#4A3020" stroke-width="2.5" stroke-linejoin="round"/>'
                        '<path d="M52 30 Q66 24 80 32" fill="none" stroke="#C89070" stroke-width="3" stroke-linecap="round"/>'),
    "clothes": ("#DCD3F0", '<path d="M44 22 L60 30 L76 22 L98 40 L88 54 L80 48 L86 100 L34 100 L40 48 L32 54 L22 40 Z" fill="#F58EA8" stroke="#A04A62" stroke-width="2.5" stroke-linejoin="round"/>'
                           '<path d="M40 70 L80 70" stroke="#FFFFFF" stroke-width="3"/>'),
    "earrings": ("#CFE4F5", '<circle cx="42" cy="38" r="6" fill="#FFE08A" stroke="#B09A50" stroke-width="2"/><circle cx="78" cy="38" r="6" fill="#FFE08A" stroke="#B09A50" stroke-width="2"/>'
                            '<path d="M42 44 L42 60 M78 44 L78 60" stroke="#B09A50" stroke-width="2.5"/>'
                            '<path d="M42 60 L32 78 L42 92 L52 78 Z M78 60 L68 78 L78 92 L88 78 Z" fill="#9FD8F0" stroke="#4A88A8" stroke-width="2" stroke-linejoin="round"/>'),
    "necklace": ("#FCE1C8", '<path d="M26 30 Q60 100 94 30" fill="none" stroke="#B09A50" stroke-width="3"/>'
                            + "".join(f'<circle cx="{x}" cy="{y}" r="4.5" fill="#FFFFFF" stroke="#B0A090" stroke-width="1.5"/>' for x, y in [(34, 46), (42, 58), (51, 66), (69, 66), (78, 58), (86, 46)]) +
                            '<path d="M60 68 L70 80 L60 96 L50 80 Z" fill="#F58EA8" stroke="#A04A62" stroke-width="2" stroke-linejoin="round"/>'),
    "scene": ("#CDEBD9", '<rect x="22" y="26" width="76" height="64" rx="8" fill="#FFFFFF" stroke="#6E9A80" stroke-width="2.5"/>'
                         '<path d="M28 84 L50 56 L64 72 L74 62 L92 84 Z" fill="#8FCFA8" stroke="#6E9A80" stroke-width="2" stroke-linejoin="round"/>'
                         '<circle cx="78" cy="42" r="7" fill="#FFE08A" stroke="#B09A50" stroke-width="1.5"/>'),
    "lighting": ("#FFF1B8", '<path d="M60 14 L68 44 L98 44 L74 62 L84 92 L60 74 L36 92 L46 62 L22 44 L52 44 Z" fill="#FFFFFF" stroke="#B09A50" stroke-width="2.5" stroke-linejoin="round"/>'
                            '<path d="M60 30 L64 46 L80 46 L67 56 L72 72 L60 62 L48 72 L53 56 L40 46 L56 46 Z" fill="#FFD86A"/>'),
}


def item(rel, bg, glyph):
    write(rel, 120, 120, f'''
<rect x="3" y="3" width="114" height="114" rx="26" fill="{bg}" {outline(DARK[bg])}/>
{glyph}''')


# ------------------------------------------------------ wardrobe and suits
# The clothes icons show the piece as the performer wears it: the drawings
# of her pictures (scripts/make_performer_art.py writes them; run it first)
# cut to the part they show, over a pastel card.

PERFORMER = os.path.join(ROOT, "Models", "MainModel")
TABLES = os.path.join(ROOT, "DataTables")
# What is drawn under a piece of each part, from her own pictures, so the
# piece sits where she wears it.
UNDER = {"Hair": ["body/Suti", "face/Suti"], "Clothes": ["body/Suti"],
         "Earring": ["body/Suti", "hair_back/BaiT_toufa", "face/Suti"],
         "Necklace": ["body/Suti"], "Special": [],
         "Suit": ["hair_back/BaiT_toufa", "body/Suti", "face/Suti", "hair_front/BaiT_toufa"]}
PERFORMER_PARTS = None


def rows(table):
    out = []
    with open(os.path.join(TABLES, table + ".txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            out.append(line.rstrip("\n").split("\t")[1:])
    return out


def svg_body(text):
    return text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]


def performer_parts():
    """attachment name -> (slot order, svg body, canvas box x, y, w, h);
    skin name -> its attachment names."""
    import json
    with open(os.path.join(PERFORMER, "Nvzhujue_SkeletonData.json"), encoding="utf-8") as f:
        data = json.load(f)
    bone_y = {}
    for b in data["bones"]:
        bone_y[b["name"]] = b["y"] + bone_y.get(b.get("parent"), 0)
    slot_bone = {s["name"]: s["bone"] for s in data["slots"]}
    order = [s["name"] for s in data["slots"]]
    parts, skins = {}, {}
    for skin in data["skins"]:
        skins[skin["name"]] = []
        for slot, a in skin["attachments"].items():
            with open(os.path.join("content", a["path"][:-4] + ".svg"), encoding="utf-8") as f:
                body = svg_body(f.read())
            cx = a["x"] + 200
            cy = 400 - (a["y"] + bone_y[slot_bone[slot]])
            box = (cx - a["width"] / 2, cy - a["height"] / 2, a["width"], a["height"])
            parts[a["name"]] = (order.index(slot), body, box)
            skins[skin["name"]].append(a["name"])
    return parts, skins


def worn_icon(rel, bg, shown, focus, pad=14):
    """`shown`: attachment names drawn (in slot order); `focus`: those whose
    box the icon is cut to."""
    parts, _ = PERFORMER_PARTS
    x0 = min(parts[n][2][0] for n in focus)
    y0 = min(parts[n][2][1] for n in focus)
    x1 = max(parts[n][2][0] + parts[n][2][2] for n in focus)
    y1 = max(parts[n][2][1] + parts[n][2][3] for n in focus)
    side = max(x1 - x0, y1 - y0, 60) + 2 * pad
    vx, vy = (x0 + x1) / 2 - side / 2, (y0 + y1) / 2 - side / 2
    body = "".join(parts[n][1] for n in sorted(set(shown), key=lambda n: parts[n][0]))
    r = side * 0.2
    frame = f'x="{vx+2:.1f}" y="{vy+2:.1f}" width="{side-4:.1f}" height="{side-4:.1f}" rx="{r:.1f}"'
    path = os.path.join(ROOT, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # What of her lies outside the card's rounded corners is covered by the
    # cell's white, so every icon keeps the card's shape.
    x0, y0, x1, y1, k = vx + 2, vy + 2, vx + side - 2, vy + side - 2, r
    card = (f"M{x0 + k:.1f} {y0:.1f} H{x1 - k:.1f} Q{x1:.1f} {y0:.1f} {x1:.1f} {y0 + k:.1f} V{y1 - k:.1f} "
            f"Q{x1:.1f} {y1:.1f} {x1 - k:.1f} {y1:.1f} H{x0 + k:.1f} Q{x0:.1f} {y1:.1f} {x0:.1f} {y1 - k:.1f} "
            f"V{y0 + k:.1f} Q{x0:.1f} {y0:.1f} {x0 + k:.1f} {y0:.1f} Z")
    outside = f"M{vx - 1:.1f} {vy - 1:.1f} H{vx + side + 1:.1f} V{vy + side + 1:.1f} H{vx - 1:.1f} Z "
    with open(path, "w", encoding="utf-8") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" '
                f'viewBox="{vx:.1f} {vy:.1f} {side:.1f} {side:.1f}">\n'
                f'<rect {frame} fill="{bg}"/>\n' + body.strip() + "\n"
                f'<path d="{outside}{card}" fill="#FFFFFF" fill-rule="evenodd"/>\n'
                f'<rect {frame} fill="none" stroke="{DARK[bg]}" stroke-width="{side/40:.1f}"/>\n</svg>\n')


def scene_icon(rel, background):
    """A background row's icon: the stage picture itself, cut square."""
    with open(os.path.join(ROOT, background + ".svg"), encoding="utf-8") as f:
        body = svg_body(f.read())
    # The lower half of the stage, where she stands, under the card's corners.
    corners = ("M-1 -1 H121 V121 H-1 Z M29 3 H91 Q117 3 117 29 V91 Q117 117 91 117 H29 Q3 117 3 91 V29 Q3 3 29 3 Z")
    write(rel, 120, 120, f'<g transform="translate(0 -90) scale(0.3333)">{body}</g>'
          f'<path d="{corners}" fill="#FFFFFF" fill-rule="evenodd"/>'
          f'<rect x="3" y="3" width="114" height="114" rx="26" fill="none" {outline("#6E9A80", 3)}/>')


def sparkle(x, y, s):
    pts = [(x, y - s), (x + s * 0.3, y - s * 0.3), (x + s, y), (x + s * 0.3, y + s * 0.3),
           (x, y + s), (x - s * 0.3, y + s * 0.3), (x - s, y), (x - s * 0.3, y - s * 0.3)]
    d = "M" + " L".join(f"{px:.1f} {py:.1f}" for px, py in pts) + " Z"
    return f'<path d="{d}" fill="#FFE08A" stroke="#B09A50" stroke-width="1.5" stroke-linejoin="round"/>'


LIGHT_GLYPHS = {
    "0": '<path d="M60 22 L68 48 L96 48 L74 64 L82 92 L60 76 L38 92 L46 64 L24 48 L52 48 Z" fill="#FFFFFF" '
         'stroke="#B0A890" stroke-width="2.5" stroke-linejoin="round"/>'
         '<path d="M30 90 L90 30" stroke="#C07080" stroke-width="6" stroke-linecap="round"/>',
    "Fx_Xingguang": "".join(sparkle(x, y, s) for x, y, s in [(60, 58, 30), (30, 32, 12), (92, 88, 14), (90, 30, 9), (28, 90, 9)]),
    "Fx_Caidai": "".join(f'<path d="M{x} 20 Q{x+18} 40 {x} 60 Q{x-18} 80 {x} 100" fill="none" stroke="{c}" '
                         f'stroke-width="7" stroke-linecap="round"/>'
                         for x, c in [(34, "#F58EA8"), (60, "#8FC8F0"), (86, "#FFD86A")]),
}


def lock(rel):
    write(rel, 64, 64, f'''
<path d="M20 30 L20 22 Q20 10 32 10 Q44 10 44 22 L44 30" fill="none" {outline("#8A7A84", 5)}/>
<rect x="12" y="28" width="40" height="28" rx="8" fill="#E8E0EC" {outline("#8A7A84", 2.5)}/>
<circle cx="32" cy="40" r="4" fill="#8A7A84"/><rect x="30" y="42" width="4" height="8" rx="2" fill="#8A7A84"/>''')


def gift(rel, size, fill, line):
    write(rel, size, size, f'''
<g transform="scale({size / 120:.4f})">
<rect x="18" y="46" width="84" height="62" rx="10" fill="{fill}" {outline(line, 3)}/>
<rect x="12" y="32" width="96" height="20" rx="8" fill="#FFFFFF" {outline(line, 3)}/>
<rect x="54" y="32" width="12" height="76" fill="{line}" opacity="0.7"/>
<path d="M60 32 Q40 6 30 22 Q28 34 60 32 Q80 6 90 22 Q92 34 60 32 Z" fill="#FFFFFF" {outline(line, 2.5)}/>
</g>''')


def suit_pictures():
    import math
    suits = {int(r[1]): r for r in rows("SuitPlus")}
    colours = {}
    for t, r in suits.items():
        fill = PASTELS[(t * 3) % len(PASTELS)]
        line = DARK[fill]
        colours[t] = (fill, line)
        icon, debris = r[3], r[4]
        pts = " ".join(f"{60 + (46 if i % 2 == 0 else 20) * math.cos(math.pi * i / 5 - math.pi / 2):.1f},"
                       f"{62 + (46 if i % 2 == 0 else 20) * math.sin(math.pi * i / 5 - math.pi / 2):.1f}" for i in range(10))
        # The suit's card: a dress on its colour under a star.
        write("UIAtlas/" + icon, 120, 120, f'''
<rect x="3" y="3" width="114" height="114" rx="26" fill="{fill}" {outline(line, 2.5)}/>
<polygon points="{pts}" fill="#FFFFFF" opacity="0.55"/>
<path d="M48 30 L60 36 L72 30 L80 48 L72 52 L90 102 L30 102 L48 52 L40 48 Z" fill="#FFFFFF" {outline(line, 2.5)}/>
<path d="M46 66 L74 66" stroke="{line}" stroke-width="3"/>''')
        # A fragment: a torn corner of the card.
        write("UIAtlas/" + debris, 96, 96, f'''
<path d="M14 20 L62 10 L84 40 L70 86 L22 76 L30 48 Z" fill="{fill}" {outline(line, 3)}/>
<path d="M30 30 L56 24 M36 60 L62 56" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" opacity="0.8"/>''')
    # What each level gives: a gift in the suit's colour.
    for r in rows("Suit"):
        t = int(r[1])
        fill, line = colours.get(t, ("#FFF1B8", DARK["#FFF1B8"]))
        for icon, size in [(r[6], 120), (r[7], 48)]:
            if not icon or icon == "0" or icon == "SuitUI/Icon_Coin_Mini":
                continue
            gift("UIAtlas/" + icon, size, fill, line)
    write("UIAtlas/SuitUI/Icon_Coin_Mini", 48, 48, f'''
<circle cx="24" cy="24" r="20" fill="#FFD86A" {outline("#B08A30", 2.5)}/>
<circle cx="24" cy="24" r="13" fill="none" stroke="#FFF1B8" stroke-width="3"/>
<path d="M19 18 L24 25 L29 18 M24 25 L24 32 M19 26 L29 26" fill="none" stroke="#B08A30" stroke-width="2.5" stroke-linecap="round"/>''')


def video_thumb(rel):
    """The highlight list's picture of a clip: a stage spot with a play mark."""
    write(rel, 160, 120, f'''
<rect x="3" y="3" width="154" height="114" rx="18" fill="#F9D9E2" {outline("#B07892", 2.5)}/>
<path d="M20 110 L60 20 L100 20 L140 110 Z" fill="#FFFFFF" opacity="0.5"/>
<circle cx="80" cy="62" r="26" fill="#FFFFFF" {outline("#B07892", 2.5)}/>
<path d="M72 48 L96 62 L72 76 Z" fill="#F08FA8" stroke="#B05A6A" stroke-width="2" stroke-linejoin="round"/>''')


def wardrobe_pictures():
    parts, skins = PERFORMER_PARTS
    clothes = {int(r[0]): r for r in rows("ChangeClothes")}
    locks = set()
    for cid, r in clothes.items():
        kind, name, lock_icon, icon = r[1], r[2], r[6], r[7]
        if lock_icon and lock_icon != "0":
            locks.add(lock_icon)
        if kind == "Scene":
            scene_icon("UIAtlas/" + icon, "Textures/" + name)
        elif kind == "Lighting":
            item("UIAtlas/" + icon, "#FFF1B8" if name != "0" else "#DCD3F0", LIGHT_GLYPHS.get(name, ITEMS["lighting"][1]))
        elif name in skins:
            own = skins[name]
            worn_icon("UIAtlas/" + icon, pick(name + kind, PASTELS), UNDER.get(kind, []) + own, own)
        else:
            raise SystemExit(f"ChangeClothes row {cid}: the performer has no skin {name}")
    for r in rows("ChangeClothesPlus"):
        shown = ["body/Suti", "face/Suti", "hair_back/BaiT_toufa", "hair_front/BaiT_toufa", "clothes/BaiT_yifu"]
        for i in [int(v) for v in r[2].split("|") if v.strip()]:
            row = clothes.get(i)
            if not row or row[2] not in skins:
                continue
            worn = skins[row[2]]
            # A piece replaces the default on its slots.
            slots = {a.split("/")[0] for a in worn}
            shown = [a for a in shown if a.split("/")[0] not in slots] + worn
        # Cut to the upper body, where the pieces of a set show.
        focus = [a for a in shown if a.split("/")[0] in ("hair_back", "hair_front", "face", "necklace", "earring", "headwear")]
        worn_icon("UIAtlas/" + r[6], pick(r[0] + r[1], PASTELS), shown, focus, pad=40)
        if r[7] and r[7] != "0":
            locks.add(r[7])
    for rel in sorted(locks):
        lock("UIAtlas/" + rel)


def main():
    global PERFORMER_PARTS
    PERFORMER_PARTS = performer_parts()
    wardrobe_pictures()
    suit_pictures()
    video_thumb("UIAtlas/MQHUI/VideoThumb")
    for name, (bg, glyph) in ITEMS.items():
        item(f"UIAtlas/ChangeClothesUI/{name}", bg, glyph)
    button("UIAtlas/Common/BtnYellow")
    button("UIAtlas/Common/BtnGrey", fill="#FAFAFA", band="#E0E0E0", line="#A8A8A8")
    panel("UIAtlas/Common/PanelBg")
    close_cross("UIAtlas/Common/BtnClose")
    dot("UIAtlas/Common/RedDot")
    toast("UIAtlas/Common/ToastBg")
    bar("UIAtlas/Common/BarBg", "#FFFFFF", "#B8A8A0")
    bar("UIAtlas/Common/BarFill", "#FFFFFF", "#C8C8C8")
    for name, glyph in GLYPHS.items():
        icon_disc(f"UIAtlas/Icons/{name}", ICON_FILL[name], glyph)
    coin("UIAtlas/MainUI/Coin")
    stamina("UIAtlas/MainUI/Stamina")
    heart("UIAtlas/MainUI/Like")
    star("UIAtlas/MainUI/Star")
    # Inline pictures of rich text: <sprite=0> .. <sprite=99> the message
    # board's viewers, <sprite=100> a coin, <sprite=101> a heart.
    for i in range(100):
        face(f"UIAtlas/sprite_{i}", f"viewer{i}", 32)
    coin("UIAtlas/sprite_100")
    heart("UIAtlas/sprite_101")
    star("UIAtlas/sprite_102")
    stamina("UIAtlas/sprite_103")
    face("UIAtlas/MainUI/PlayerIcon", "player")
    main_background("UIAtlas/Login/LoginBg", "#F9D6E8", "#F4C8D8", "login")
    room("UIAtlas/Loading/LoadingBg", "#DCD3F0", "#C8BCE8",
         stars(30, 360, 640, "loading") + '<circle cx="180" cy="250" r="60" fill="#FFF1B8" stroke="#B09A50" stroke-width="3"/>'
         '<path d="M180 205 L192 238 L227 240 L199 261 L209 295 L180 275 L151 295 L161 261 L133 240 L168 238 Z" fill="#FFE08A" stroke="#B09A50" stroke-width="2"/>')
    for i, (wall, floor) in enumerate([("#F6E6EE", "#EBCFDC"), ("#E2EEF8", "#C8DCEC"), ("#FFF1DA", "#F0D8B8")], 1):
        main_background(f"Textures/SceneTextures/{i}", wall, floor, f"scene{i}")
    for name, (wall, floor, extra) in BACKGROUNDS.items():
        room(f"Textures/AVGBg/{name}", wall, floor, extra)
    for name in ["LuRen", "LinJie", "ChenDao", "MuQingHe", "SuQing", "ZhouZiHang", "XuLaoShi"]:
        face(f"UIAtlas/NpcIcon/{name}", name)
        standing(f"Textures/NpcDrawImage/{name}", name)
    for i in range(1, 6):
        face(f"UIAtlas/HeadIcon/head_{i:02d}", f"head{i}", 64)
        badge(f"Textures/RenQiLevelUp/Badge_{i}", i)
        badge(f"UIAtlas/MainUI/RenQiLevelBg/RenQi_{i}", i)
    emoji("UIAtlas/ScheduleUI/Emoji_Happy", '<path d="M20 40 Q32 52 44 40" fill="none" stroke="#8A4A30" stroke-width="3" stroke-linecap="round"/>')
    emoji("UIAtlas/ScheduleUI/Emoji_Surprised", '<ellipse cx="32" cy="44" rx="6" ry="7" fill="#8A4A30"/>')
    emoji("UIAtlas/ScheduleUI/Emoji_Nervous", '<path d="M20 44 L25 40 L30 44 L35 40 L40 44 L44 41" fill="none" stroke="#8A4A30" stroke-width="2.5" stroke-linecap="round"/>',
          '<path d="M48 14 Q52 22 48 26 Q44 22 48 14 Z" fill="#8FC8F0"/>')
    emoji("UIAtlas/ScheduleUI/Emoji_Proud", '<path d="M22 42 Q32 48 42 42" fill="none" stroke="#8A4A30" stroke-width="3" stroke-linecap="round"/>',
          '<path d="M17 22 L29 24 M35 24 L47 22" stroke="#8A4A30" stroke-width="2.5" stroke-linecap="round"/>')
    emoji("UIAtlas/ScheduleUI/Emoji_Upset", '<path d="M22 46 Q32 38 42 46" fill="none" stroke="#8A4A30" stroke-width="3" stroke-linecap="round"/>',
          '<path d="M17 21 L28 25 M36 25 L47 21" stroke="#8A4A30" stroke-width="2.5" stroke-linecap="round"/>')


if __name__ == "__main__":
    main()
