#!/usr/bin/env python3
"""Writes the performer's skeleton data and one SVG picture per attachment
(the stage backgrounds come from scripts/content/make_pictures.py).

Every picture of the performer is drawn on the same 400 x 800 canvas, so the
pictures of all slots stack into one figure when drawn in slot order. Flat
style: soft pastel fills, rounded shapes, thin darker outlines. The SVG is
the drawing; a PNG of each (made with SDL2_image by rasterize_svg.c, built
here with cc) is what the skeleton names, cut to its visible box and placed
on its slot's bone by the box's centre and size (skeleton units are canvas
pixels, y up, the origin at the canvas centre).

The figure has three bones: "root" at the feet, "body" on it (body, clothes,
necklace, prop) and "head" at the neck (hair, face, earrings, headwear). The
idle animation "animation" breathes (the body's height swells a little) and
turns the head gently, so the figure never stands frozen.

Run from the repository root; the output is committed, so neither the build
nor the tests need this script:

    python3 scripts/make_performer_art.py
"""
import json
import os
import shutil
import subprocess
import tempfile

ROOT = os.path.join("content", "Assets", "GameResources")
MODEL_DIR = os.path.join(ROOT, "Models", "MainModel")
PICTURE_DIR = os.path.join(MODEL_DIR, "Nvzhujue")
PICTURE_ASSET = "Assets/GameResources/Models/MainModel/Nvzhujue/"
SKIN = "#FCE4D8"
SKIN_LINE = "#C9958A"
LINE_W = 2.5

# Slots in draw order, back to front.
SLOTS = ["hair_back", "body", "clothes", "necklace", "face", "hair_front", "earring", "headwear", "special"]
# Bones, parents first: (name, parent, y of the bone on its parent). The root
# stands at the feet (canvas row 760), the head turns about the neck (row 235).
CANVAS_W, CANVAS_H = 400, 800
ROOT_Y = CANVAS_H / 2 - 760
NECK_Y = CANVAS_H / 2 - 235
BONES = [("root", None, ROOT_Y), ("body", "root", 0), ("head", "body", NECK_Y - ROOT_Y)]
BONE_WORLD_Y = {"root": ROOT_Y, "body": ROOT_Y, "head": NECK_Y}
SLOT_BONES = {"hair_back": "head", "body": "body", "clothes": "body", "necklace": "body", "face": "head",
              "hair_front": "head", "earring": "head", "headwear": "head", "special": "body"}


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="400" height="800" viewBox="0 0 400 800">\n'
            + body + "\n</svg>\n")


def shape(tag, fill, line, **attrs):
    a = " ".join('%s="%s"' % (k.replace("_", "-"), v) for k, v in attrs.items())
    return '<%s %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"/>' % (
        tag, a, fill, line, LINE_W)


def path(d, fill, line):
    return shape("path", fill, line, d=d)


def circle(cx, cy, r, fill, line):
    return shape("circle", fill, line, cx=cx, cy=cy, r=r)


def ellipse(cx, cy, rx, ry, fill, line):
    return shape("ellipse", fill, line, cx=cx, cy=cy, rx=rx, ry=ry)


def rrect(x, y, w, h, r, fill, line):
    return shape("rect", fill, line, x=x, y=y, width=w, height=h, rx=r)


def star(cx, cy, r, fill, line):
    import math
    pts = []
    for i in range(10):
        rad = r if i % 2 == 0 else r * 0.45
        a = -math.pi / 2 + i * math.pi / 5
        pts.append("%.1f,%.1f" % (cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return shape("polygon", fill, line, points=" ".join(pts))


# ------------------------------------------------------------------ body

def body():
    parts = [
        # legs and shoes
        rrect(166, 440, 30, 290, 14, SKIN, SKIN_LINE),
        rrect(204, 440, 30, 290, 14, SKIN, SKIN_LINE),
        ellipse(178, 735, 24, 12, "#E8A0A8", "#B07078"),
        ellipse(222, 735, 24, 12, "#E8A0A8", "#B07078"),
        # arms
        path("M146 292 C128 300 112 380 108 462 L124 464 C128 392 140 330 158 308 Z", SKIN, SKIN_LINE),
        path("M254 292 C272 300 288 380 292 462 L276 464 C272 392 260 330 242 308 Z", SKIN, SKIN_LINE),
        circle(116, 470, 13, SKIN, SKIN_LINE),
        circle(284, 470, 13, SKIN, SKIN_LINE),
        # torso and neck
        path("M150 288 Q200 270 250 288 L242 450 Q200 462 158 450 Z", SKIN, SKIN_LINE),
        rrect(186, 232, 28, 52, 10, SKIN, SKIN_LINE),
        # ears and head
        circle(130, 182, 13, SKIN, SKIN_LINE),
        circle(270, 182, 13, SKIN, SKIN_LINE),
        ellipse(200, 170, 70, 78, SKIN, SKIN_LINE),
    ]
    return "\n".join(parts)


def face(kind):
    eye = "#5A4050"
    blush = '<ellipse cx="160" cy="200" rx="13" ry="7" fill="#F7B8C4" opacity="0.8"/>' \
            '<ellipse cx="240" cy="200" rx="13" ry="7" fill="#F7B8C4" opacity="0.8"/>'
    brows = path("M156 150 Q170 144 182 150", "none", "#8A6050") + path("M218 150 Q230 144 244 150", "none", "#8A6050")
    open_eyes = (ellipse(170, 178, 9, 12, eye, eye) + ellipse(230, 178, 9, 12, eye, eye) +
                 circle(173, 173, 3, "#FFFFFF", "#FFFFFF") + circle(233, 173, 3, "#FFFFFF", "#FFFFFF"))
    if kind == "plain":
        mouth = path("M190 212 Q200 216 210 212", "none", "#B06070")
        return brows + open_eyes + blush + mouth
    if kind == "weixiao":
        mouth = path("M184 208 Q200 224 216 208", "none", "#B06070")
        return brows + open_eyes + blush + mouth
    if kind == "kaixin":
        eyes = path("M160 180 Q170 166 180 180", "none", eye) + path("M220 180 Q230 166 240 180", "none", eye)
        mouth = path("M182 204 Q200 232 218 204 Z", "#E07888", "#B05068")
        return brows + eyes + blush + mouth
    if kind == "jingya":
        eyes = (ellipse(170, 176, 11, 15, eye, eye) + ellipse(230, 176, 11, 15, eye, eye) +
                circle(174, 170, 4, "#FFFFFF", "#FFFFFF") + circle(234, 170, 4, "#FFFFFF", "#FFFFFF"))
        high = path("M154 140 Q170 132 184 140", "none", "#8A6050") + path("M216 140 Q230 132 246 140", "none", "#8A6050")
        mouth = ellipse(200, 214, 9, 11, "#E07888", "#B05068")
        return high + eyes + blush + mouth
    if kind == "jinzhang":
        mouth = path("M184 214 Q192 206 200 214 Q208 222 216 214", "none", "#B06070")
        sweat = path("M258 132 Q266 146 258 152 Q250 146 258 132 Z", "#BFE3F5", "#7AAFCB")
        tilted = path("M156 146 Q170 152 182 150", "none", "#8A6050") + path("M218 150 Q230 152 244 146", "none", "#8A6050")
        return tilted + open_eyes + blush + mouth + sweat
    if kind == "nanguo":
        sad = path("M158 146 Q170 152 182 156", "none", "#8A6050") + path("M218 156 Q230 152 242 146", "none", "#8A6050")
        mouth = path("M186 218 Q200 206 214 218", "none", "#B06070")
        tear = path("M172 192 Q178 206 172 212 Q166 206 172 192 Z", "#BFE3F5", "#7AAFCB")
        return sad + open_eyes + blush + mouth + tear
    raise ValueError(kind)


# ------------------------------------------------------------------ hair

def hair(kind):
    if kind == "BaiT_toufa":  # short brown bob
        c, l = "#8C6450", "#5E4032"
        back = path("M126 180 Q120 84 200 82 Q280 84 274 180 L278 262 Q240 276 200 270 Q160 276 122 262 Z", c, l)
        front = path("M132 170 Q136 96 200 94 Q264 96 268 170 Q246 124 214 132 Q196 116 178 134 Q150 128 132 170 Z", c, l)
        return back, front
    if kind == "toufa_mawei":  # ponytail
        c, l = "#6E4A3C", "#47302A"
        back = (path("M262 120 Q330 120 320 230 Q314 300 290 330 Q300 260 276 200 Z", c, l) +
                path("M128 178 Q122 86 200 84 Q278 86 272 178 L266 206 Q200 150 134 206 Z", c, l))
        front = (path("M132 168 Q140 96 200 94 Q262 96 268 168 Q244 118 200 122 Q160 118 132 168 Z", c, l) +
                 circle(268, 124, 9, "#F48FB1", "#C2607E"))
        return back, front
    if kind == "toufa_juanfa":  # long waves
        c, l = "#B07850", "#7A5034"
        back = path("M124 176 Q116 80 200 80 Q284 80 276 176 Q296 230 280 280 Q300 330 278 380 Q292 420 262 430 "
                    "L138 430 Q108 420 122 380 Q100 330 120 280 Q104 230 124 176 Z", c, l)
        front = path("M130 174 Q130 94 200 92 Q270 94 270 174 Q262 130 232 118 Q200 150 150 138 Q136 150 130 174 Z", c, l)
        return back, front
    if kind == "toufa_xingguang":  # braided, starlight blonde
        c, l = "#F3D98B", "#B89A4C"
        braid = "".join(ellipse(276 + (i % 2) * 6, 200 + i * 34, 16, 20, c, l) for i in range(6))
        back = path("M126 180 Q120 84 200 82 Q280 84 274 180 L270 250 Q200 230 130 250 Z", c, l) + braid
        front = (path("M132 170 Q136 96 200 94 Q264 96 268 170 Q240 128 200 128 Q160 128 132 170 Z", c, l) +
                 star(160, 112, 9, "#FFF6C8", "#D4B040") + star(236, 104, 7, "#FFF6C8", "#D4B040"))
        return back, front
    raise ValueError(kind)


# --------------------------------------------------------------- clothes

def clothes(kind):
    if kind == "BaiT_yifu":  # white T-shirt, blue jeans skirt
        return "\n".join([
            path("M166 440 L234 440 L250 540 Q200 552 150 540 Z", "#A8C8E8", "#6E90B4"),
            path("M150 286 Q176 276 186 280 Q200 292 214 280 Q224 276 250 286 L276 330 L252 344 L244 320 "
                 "L242 450 Q200 460 158 450 L156 320 L148 344 L124 330 Z", "#FFFFFF", "#B8AAB8"),
        ])
    if kind == "yifu_weiyi":  # pink hoodie, grey trousers
        return "\n".join([
            rrect(162, 440, 76, 286, 16, "#C8C4CE", "#8E8A96"),
            path("M148 286 Q200 266 252 286 C276 300 290 380 294 458 L272 462 C268 400 258 350 246 330 L244 456 "
                 "Q200 468 156 456 L154 330 C142 350 132 400 128 462 L106 458 C110 380 124 300 148 286 Z",
                 "#F8BBD0", "#C98AA0"),
            path("M172 270 Q200 300 228 270", "none", "#C98AA0"),
            rrect(176, 392, 48, 30, 10, "#F4A8C2", "#C98AA0"),
        ])
    if kind == "yifu_lifu":  # starry night gown
        stars = "".join(star(x, y, 5, "#FFF6C8", "#D4B040") for x, y in
                        [(176, 340), (222, 380), (190, 470), (240, 540), (160, 600), (210, 660), (252, 630)])
        return "\n".join([
            path("M160 290 Q200 278 240 290 L246 430 Q290 600 300 724 Q200 744 100 724 Q110 600 154 430 Z",
                 "#5C6BC0", "#3A4690"),
            path("M160 290 Q200 310 240 290", "none", "#9FA8DA"),
            stars,
        ])
    if kind == "yifu_yanchufu":  # red and gold stage costume
        return "\n".join([
            path("M156 430 L244 430 Q280 500 284 540 Q200 560 116 540 Q120 500 156 430 Z", "#FFD54F", "#C9A227"),
            path("M148 286 Q200 270 252 286 L270 330 L248 342 L244 440 Q200 452 156 440 L152 342 L130 330 Z",
                 "#EF5350", "#B03030"),
            path("M170 300 L200 420 L230 300", "none", "#FFD54F"),
            "".join(circle(x, y, 3, "#FFF3C4", "#C9A227") for x, y in [(180, 330), (220, 330), (200, 370), (186, 400), (214, 400)]),
        ])
    raise ValueError(kind)


def earring(kind):
    spots = [(130, 200), (270, 200)]
    out = []
    for x, y in spots:
        if kind == "BaiT_ershi":
            out.append(circle(x, y, 5, "#FFFFFF", "#B8AAB8"))
        elif kind == "ershi_zhenzhu":
            out.append(circle(x, y, 7, "#FBF6EE", "#C8B8A8") + circle(x - 2, y - 2, 2, "#FFFFFF", "#FFFFFF"))
        elif kind == "ershi_xingxing":
            out.append(path("M%d %d L%d %d" % (x, y - 4, x, y + 10), "none", "#C9A227") + star(x, y + 18, 9, "#FFE082", "#C9A227"))
        elif kind == "ershi_aixin":
            out.append(path("M%d %d L%d %d" % (x, y - 4, x, y + 8), "none", "#D87890") +
                       path("M%d %d c-6 -8 -16 0 -8 8 l8 8 l8 -8 c8 -8 -2 -16 -8 -8 z" % (x, y + 12), "#F48FB1", "#C2607E"))
        elif kind == "ershi_meigui":
            out.append(circle(x, y + 4, 9, "#EC6A88", "#A83A58") + path("M%d %d q4 -6 8 0" % (x - 4, y + 4), "none", "#A83A58"))
        else:
            raise ValueError(kind)
    return "\n".join(out)


def necklace(kind):
    if kind == "BaiT_xianglian":
        return path("M176 274 Q200 304 224 274", "none", "#D8D0DC") + circle(200, 298, 6, "#FFFFFF", "#B8AAB8")
    if kind == "xianglian_yinlian":
        beads = "".join(circle(176 + i * 6, 278 + (12 - abs(i - 4) * 3), 3, "#E0E4EC", "#8E96A8") for i in range(9))
        return beads
    if kind == "xianglian_shuijing":
        return (path("M174 272 Q200 306 226 272", "none", "#B0BEC5") +
                path("M200 300 Q212 318 200 334 Q188 318 200 300 Z", "#81D4FA", "#3A8DBA"))
    raise ValueError(kind)


def headwear(kind):
    if kind == "taozhuang_xingguang":
        return star(150, 110, 18, "#FFE082", "#C9A227") + star(176, 92, 9, "#FFF6C8", "#C9A227")
    if kind == "taozhuang_tianxin":
        return (path("M200 92 Q170 64 160 96 Q170 120 200 98 Z", "#F48FB1", "#C2607E") +
                path("M200 92 Q230 64 240 96 Q230 120 200 98 Z", "#F48FB1", "#C2607E") +
                circle(200, 95, 8, "#F06292", "#C2607E"))
    raise ValueError(kind)


def special(kind):
    if kind == "teshu_xiongwawa":  # teddy bear in the right hand
        c, l = "#D7A97A", "#9A7048"
        return "\n".join([
            circle(300, 424, 10, c, l), circle(336, 424, 10, c, l),
            ellipse(318, 488, 30, 36, c, l),
            circle(318, 442, 22, c, l),
            ellipse(318, 450, 9, 7, "#F3D9BC", l),
            circle(310, 438, 2.5, "#4A3428", "#4A3428"), circle(326, 438, 2.5, "#4A3428", "#4A3428"),
            circle(284, 470, 13, SKIN, SKIN_LINE),
        ])
    if kind == "teshu_huatong":  # golden microphone
        return "\n".join([
            rrect(278, 400, 12, 70, 5, "#FFD54F", "#C9A227"),
            circle(284, 392, 16, "#FFE082", "#C9A227"),
            path("M272 388 L296 396 M274 398 L294 386", "none", "#C9A227"),
            circle(284, 470, 13, SKIN, SKIN_LINE),
        ])
    raise ValueError(kind)


# ------------------------------------------------------------ skeleton

def attachment(slot, name, body_text, pictures):
    # Pictures of the prop slot end in "_prop" so the part reads in a file list.
    file_name = "%s_%s" % (name, "prop" if slot == "special" else slot)
    pictures[file_name] = svg(body_text)
    return {"name": "%s/%s" % (slot, name), "path": PICTURE_ASSET + file_name + ".png"}


def build():
    pictures = {}
    skins = []

    suti = {"body": attachment("body", "Suti", body(), pictures),
            "face": attachment("face", "Suti", face("plain"), pictures)}
    skins.append({"name": "Suti", "attachments": suti})

    for name in ["BaiT_toufa", "toufa_mawei", "toufa_juanfa", "toufa_xingguang"]:
        back, front = hair(name)
        skins.append({"name": name, "attachments": {
            "hair_back": attachment("hair_back", name, back, pictures),
            "hair_front": attachment("hair_front", name, front, pictures)}})
    for name in ["BaiT_yifu", "yifu_weiyi", "yifu_lifu", "yifu_yanchufu"]:
        skins.append({"name": name, "attachments": {"clothes": attachment("clothes", name, clothes(name), pictures)}})
    for name in ["BaiT_ershi", "ershi_zhenzhu", "ershi_xingxing", "ershi_meigui", "ershi_aixin"]:
        skins.append({"name": name, "attachments": {"earring": attachment("earring", name, earring(name), pictures)}})
    for name in ["BaiT_xianglian", "xianglian_yinlian", "xianglian_shuijing"]:
        skins.append({"name": name, "attachments": {"necklace": attachment("necklace", name, necklace(name), pictures)}})
    for name in ["teshu_xiongwawa", "teshu_huatong"]:
        skins.append({"name": name, "attachments": {"special": attachment("special", name, special(name), pictures)}})
    for name in ["taozhuang_xingguang", "taozhuang_tianxin"]:
        skins.append({"name": name, "attachments": {"headwear": attachment("headwear", name, headwear(name), pictures)}})
    for kind in ["weixiao", "jingya", "jinzhang", "kaixin", "nanguo"]:
        name = "Biaoqing_" + kind
        skins.append({"name": name, "attachments": {"face": attachment("face", name, face(kind), pictures)}})

    data = {
        "name": "Nvzhujue",
        "bones": [{"name": name, **({"parent": parent} if parent else {}), "x": 0, "y": y}
                  for name, parent, y in BONES],
        "slots": [{"name": s, "bone": SLOT_BONES[s]} for s in SLOTS],
        "skins": skins,
        "animations": [{
            "name": "animation", "duration": 2.0,
            "bones": {
                "body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1.0, "x": 1.0, "y": 1.014},
                                   {"time": 2.0, "x": 1, "y": 1}]},
                "head": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 1.6},
                                    {"time": 1.5, "angle": -1.6}, {"time": 2.0, "angle": 0}],
                         "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1.0, "x": 0, "y": 2},
                                       {"time": 2.0, "x": 0, "y": 0}]},
            },
        }],
    }
    return data, pictures


def rasterize(pairs):
    here = os.path.dirname(os.path.abspath(__file__))
    build = tempfile.mkdtemp(prefix="sl_rasterize_")
    try:
        tool = os.path.join(build, "rasterize_svg")
        flags = subprocess.check_output(["sdl2-config", "--cflags", "--libs"], text=True).split()
        subprocess.check_call(["cc", os.path.join(here, "rasterize_svg.c"), "-o", tool] + flags + ["-lSDL2_image"])
        out = subprocess.check_output([tool] + pairs, text=True).split("\n")
        return [tuple(int(v) for v in line.split()) for line in out if line.strip()]
    finally:
        shutil.rmtree(build)


def main():
    data, pictures = build()
    os.makedirs(PICTURE_DIR, exist_ok=True)
    for old in os.listdir(PICTURE_DIR):
        if os.path.splitext(old)[0] not in pictures:
            os.remove(os.path.join(PICTURE_DIR, old))
    pairs = []
    for file_name, text in sorted(pictures.items()):
        svg_path = os.path.join(PICTURE_DIR, file_name + ".svg")
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(text)
        pairs += [svg_path, os.path.join(PICTURE_DIR, file_name + ".png")]
    boxes = dict(zip(sorted(pictures), rasterize(pairs)))
    for skin in data["skins"]:
        for slot, a in skin["attachments"].items():
            x, y, w, h = boxes[os.path.basename(a["path"])[:-4]]
            a["x"] = x + w / 2 - CANVAS_W / 2
            a["y"] = CANVAS_H / 2 - (y + h / 2) - BONE_WORLD_Y[SLOT_BONES[slot]]
            a["width"], a["height"] = w, h
    with open(os.path.join(MODEL_DIR, "Nvzhujue_SkeletonData.json"), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
