#!/usr/bin/env python3
"""Writes the layouts of the wardrobe and suit forms and their cells (run from
anywhere; the output under content/ is committed)."""
import json, os
import os.path
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Assets", "GameResources", "UI") + "/"
BROWN = "#402010FF"
def rect(pos=(0,0), size=(100,50), amin=(0.5,0.5), amax=None, pivot=None):
    r = {"anchorMin": list(amin), "anchorMax": list(amax or amin), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot: r["pivot"] = list(pivot)
    return r
def text(name, t, pos, size, fs=28, color=BROWN, align="MiddleCenter", **kw):
    return {"name": name, "rect": rect(pos, size, **kw), "components": [{"type": "Text", "text": t, "fontSize": fs, "alignment": align, "color": color, "raycastTarget": False}]}
def image(name, pos, size, color="#FFFFFFFF", sprite=None, raycast=False, children=None, extra=None, **kw):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c.update({"sprite": sprite, "imageType": "Sliced", "border": [20, 20, 20, 20]})
    n = {"name": name, "rect": rect(pos, size, **kw), "components": [c] + (extra or [])}
    if children: n["children"] = children
    return n
def button(name, label, pos, size, color="#F6C64AFF", fs=30, **kw):
    n = image(name, pos, size, color=color, sprite="Assets/GameResources/UIAtlas/Common/BtnYellow.png", raycast=True, **kw)
    n["components"][0].pop("raycastTarget")
    n["components"].append({"type": "Button"})
    n["children"] = [text("Text", label, (0,0), (0,0), fs=fs, color="#603010FF", amin=(0,0), amax=(1,1))]
    return n
def panel(size, pos=(0,0), children=(), color="#F4EEE6FF", **kw):
    return {"name": "Panel", "rect": rect(pos, size, **kw), "components": [{"type": "Image", "sprite": "Assets/GameResources/UIAtlas/Common/PanelBg.png", "imageType": "Sliced", "border": [24,24,24,24], "color": color}], "children": list(children)}
def form(name, children, logic=None, safe=True):
    comps = [{"type": "Canvas", "sortingOrder": 0}, {"type": "CanvasGroup", "alpha": 1}, logic or {"type": name}]
    if safe:
        children = [{"name": "SafePanel", "rect": {"anchorMin": [0,0], "anchorMax": [1,1], "sizeDelta": [0,0]}, "children": children}]
    return {"name": name, "rect": {"anchorMin": [0,0], "anchorMax": [1,1], "sizeDelta": [0,0]}, "components": comps, "children": children}
def slider(name, pos, size):
    return {"name": name, "rect": rect(pos, size), "components": [{"type": "Image", "color": "#D8C8C0FF", "raycastTarget": False}, {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0, "interactable": False, "fillRect": "Fill Area/Fill"}],
            "children": [{"name": "Fill Area", "rect": {"anchorMin": [0,0], "anchorMax": [1,1], "anchoredPosition": [0,0], "sizeDelta": [0,0]},
                          "children": [{"name": "Fill", "rect": {"anchorMin": [0,0], "anchorMax": [0,1], "anchoredPosition": [0,0], "sizeDelta": [0,0]}, "components": [{"type": "Image", "color": "#F08CA8FF", "raycastTarget": False}]}]}]}
def scroll(name, pos, size, cell, direction, cellsize, spacing=10):
    return {"name": name, "rect": rect(pos, size), "components": [{"type": "Image", "color": "#FFFFFF40"}, {"type": "LoopScrollRect", "direction": direction, "cellTemplate": cell, "defaultCellSize": cellsize, "spacing": spacing}],
            "children": [{"name": "Viewport", "rect": {"anchorMin": [0,0], "anchorMax": [1,1], "anchoredPosition": [0,0], "sizeDelta": [0,0]}, "components": [{"type": "Mask"}, {"type": "Image", "color": "#FFFFFF01"}],
                          "children": [{"name": "Content", "rect": ({"anchorMin": [0,1], "anchorMax": [1,1], "pivot": [0.5,1], "anchoredPosition": [0,0], "sizeDelta": [0,0]} if direction == "Vertical" else {"anchorMin": [0,0], "anchorMax": [0,1], "pivot": [0,0.5], "anchoredPosition": [0,0], "sizeDelta": [0,0]})}]}]}
def save(rel, d):
    with open(ROOT + rel, "w", encoding="utf-8") as f:
        json.dump(d, f, ensure_ascii=False, indent=1); f.write("\n")

# The wardrobe menu: a column of part buttons at the left, the performer stays in view.
parts = [("HairBtn", "发型"), ("ClothesBtn", "服装"), ("EaringBtn", "耳饰"), ("NecklaceBtn", "项链"),
         ("SceneBtn", "场景"), ("Lighting", "光效"), ("Special", "特殊"), ("Suit", "套装")]
col = [button(n, l, (0, 345 - i * 94), (170, 80), fs=32) for i, (n, l) in enumerate(parts)]
save("UIPanel/ChangeClothesUI.json", form("ChangeClothesUI", [
    panel((210, 940), pos=(125, -40), amin=(0, 0.5), color="#F4EEE6E0", children=[
        text("Title", "换装", (0, 420), (190, 60), fs=38),
        *col,
        button("CloseBtn", "返回", (0, -415), (170, 70), color="#DCD4CAFF", fs=30)])]))

# One part's list: a strip at the bottom of the screen, the performer above it.
save("UIPanel/ChangeClothesItemUI.json", form("ChangeClothesItemUI", [
    panel((720, 470), pos=(0, 235), amin=(0.5, 0), color="#F4EEE6F0", children=[
        text("Title", "", (-250, 195), (200, 56), fs=36),
        button("CloseBtn", "X", (300, 195), (70, 70), fs=32),
        scroll("scrollRect", (0, -30), (690, 360), "ClothesItemCell", "Horizontal", 220, 12)])]))

# A clothes cell.
cell = {"name": "ClothesItemCell", "rect": {"anchorMin": [0,1], "anchorMax": [0,1], "pivot": [0,1], "anchoredPosition": [0,0], "sizeDelta": [220, 350]},
        "components": [{"type": "Image", "color": "#FFFFFFFF", "sprite": "Assets/GameResources/UIAtlas/Common/PanelBg.png", "imageType": "Sliced", "border": [24,24,24,24]},
                       {"type": "LayoutElement", "preferredWidth": 220, "preferredHeight": 350},
                       {"type": "RedDotItem", "redDotType": "Leaves", "Id": 0, "RedDot": "RedDot"}],
        "children": [
            image("Icon", (0, -95), (160, 160), color="#FFFFFFFF", amin=(0.5, 1)),
            text("Name", "", (0, -200), (210, 44), fs=28, amin=(0.5, 1)),
            image("Lock", (70, -40), (40, 40), color="#A09098FF", amin=(0.5, 1)),
            image("TipBg", (0, -280), (204, 96), color="#F6E6EEFF", amin=(0.5, 1), children=[
                text("Tip", "", (0, 0), (-10, -6), fs=22, color="#905060FF", amin=(0, 0), amax=(1, 1))]),
            button("ChangeBtn", "穿戴", (0, -285), (160, 64), fs=28, amin=(0.5, 1)),
            image("Used", (-60, -30), (96, 40), color="#F08CA8FF", amin=(0.5, 1), children=[
                text("Text", "已穿戴", (0, 0), (0, 0), fs=22, color="#FFFFFFFF", amin=(0, 0), amax=(1, 1))]),
            image("RedDot", (-96, -14), (24, 24), color="#E53935FF", amin=(0.5, 1)),
        ]}
cell["children"][-1]["rect"]["anchoredPosition"] = [96, -14]
save("UICell/ClothesItemCell.json", cell)

save("UIPanel/NewClothesTipsUI.json", form("NewClothesTipsUI", safe=False, children=[
    panel((600, 520), children=[
        text("Title", "获得新服饰", (0, 200), (500, 64), fs=40),
        image("SuitItemIcon", (0, 60), (170, 170)),
        text("Message", "", (0, -90), (540, 100), fs=28),
        button("OkBtn", "好的", (0, -190), (220, 84)),
        button("CloseBtn", "X", (255, 215), (64, 64))])]))

# The suit collection: six cards placed by the form.
save("UIPanel/SuitUI.json", form("SuitUI", [
    panel((680, 1080), pos=(0, -20), children=[
        text("Title", "套装收集", (0, 495), (500, 64), fs=42),
        button("CloseBtn", "X", (290, 495), (70, 70), fs=32),
        {"name": "Content", "rect": rect((0, -30), (640, 960))}])],
    logic={"type": "SuitUI", "CellName": "SuitItemCell"}))

card = {"name": "SuitItemCell", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "anchoredPosition": [0, 0], "sizeDelta": [300, 300]},
        "components": [{"type": "Image", "color": "#FFF8F4FF", "sprite": "Assets/GameResources/UIAtlas/Common/PanelBg.png", "imageType": "Sliced", "border": [24,24,24,24]},
                       {"type": "Button"}, {"type": "SuitItemCell"}],
        "children": [
            text("Name", "", (0, -30), (280, 44), fs=30, amin=(0.5, 1)),
            text("Level", "", (0, -70), (280, 36), fs=24, color="#906050FF", amin=(0.5, 1)),
            image("Icon", (0, -150), (110, 110), amin=(0.5, 1)),
            slider("DebrisSlider", (0, 0), (240, 22)),
            text("Count", "", (0, -240), (280, 34), fs=24, amin=(0.5, 1)),
            text("NextLevelGet", "", (0, -274), (290, 34), fs=20, color="#905060FF", amin=(0.5, 1)),
        ]}
card["children"][3]["rect"] = rect((0, -212), (240, 22), amin=(0.5, 1))
save("UICell/SuitItemCell.json", card)

save("UIPanel/SuitCellUI.json", form("SuitCellUI", safe=False, children=[
    panel((680, 1120), pos=(0, -20), children=[
        text("Title", "", (0, 515), (500, 64), fs=42),
        button("CloseBtn", "X", (290, 515), (70, 70), fs=32),
        text("Level", "", (0, 450), (400, 44), fs=30, color="#906050FF"),
        image("SuitItemIcon", (-200, 340), (150, 150)),
        text("Message", "", (90, 360), (420, 110), fs=26, align="MiddleLeft"),
        slider("DebrisSlider", (0, 240), (520, 30)),
        text("Count", "", (0, 195), (400, 40), fs=28),
        scroll("scrollRect", (0, -170), (620, 620), "SuitCellUICell", "Vertical", 110, 8),
        button("LevelUpBtn", "升级", (0, -510), (260, 84), fs=34)])]))

save("UICell/SuitCellUICell.json", {"name": "SuitCellUICell", "rect": {"anchorMin": [0,1], "anchorMax": [1,1], "pivot": [0.5,1], "anchoredPosition": [0,0], "sizeDelta": [0, 110]},
    "components": [{"type": "Image", "color": "#FFF8F4FF"}, {"type": "LayoutElement", "preferredWidth": 600, "preferredHeight": 110}],
    "children": [
        image("SuitItemIcon", (60, 0), (80, 80), amin=(0, 0.5)),
        text("Level", "", (175, 20), (140, 40), fs=28, align="MiddleLeft", amin=(0, 0.5)),
        text("Message", "", (330, -22), (440, 40), fs=24, color="#905060FF", align="MiddleLeft", amin=(0, 0.5)),
        image("GetObj", (-60, 0), (90, 40), color="#8BC34AFF", amin=(1, 0.5), children=[
            text("Text", "已达成", (0, 0), (0, 0), fs=22, color="#FFFFFFFF", amin=(0, 0), amax=(1, 1))])]})
